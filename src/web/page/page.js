// SPDX-License-Identifier: MIT
// The saver's page: settings from the panel, the browser's storage, the link's query and
// settings files; the frames from the WebAssembly core drawn with WebGL; saver mode.
'use strict';

(async function () {
  const canvas = document.getElementById('saver');
  const form = document.getElementById('settings');
  const messages = document.getElementById('messages');
  const say = (text, kind = 'info') => {
    const line = document.createElement('li');
    line.className = kind;
    line.textContent = text;
    messages.append(line);
    return line;
  };
  const byId = (id) => document.getElementById(id);
  const language = PurunimoWords.language();
  const setText = (dialog) => {
    const words = PurunimoWords[language](dialog);
    document.documentElement.lang = words.lang;
    if (words.lang === 'ja') byId('panel-title').textContent = words.title;
    byId('intro').textContent = words.intro;
    byId('loading').textContent = words.loading;
    canvas.setAttribute('aria-label', words.canvas);
    byId('settings').setAttribute('aria-label', words.panel);
    return words;
  };
  let words = setText();

  // Installed and offline after one visit, where the browser allows a service worker
  // (http and https; a page opened from its folder does without).
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }

  // The page's first WebGL context sets up the browser's connection to its GPU process,
  // which can hold the page up for a tenth of a second and more (SwiftShader here); a
  // worker's context pays that off the main thread while the module downloads, after
  // which the page's own comes in a few milliseconds. Where workers have no WebGL the
  // page just makes its own.
  const warmedUp = new Promise((resolve) => {
    const source = 'try { new OffscreenCanvas(1, 1).getContext("webgl").finish(); } catch {} postMessage(0);';
    try {
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      const worker = new Worker(url);
      URL.revokeObjectURL(url);
      worker.onmessage = worker.onerror = () => resolve(worker);
      setTimeout(() => resolve(worker), 2000);
    } catch {
      resolve(null);
    }
  });

  // Served, the module comes as its own .wasm that the browser compiles while it arrives;
  // from a folder (file://) no .wasm can be fetched, so the one with the module inside.
  const loadModule = () => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = location.protocol === 'file:' ? 'purunimo-inline.js' : 'purunimo.js';
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${script.src} did not load`));
    document.head.append(script);
  }).then(() => PurunimoModule());
  // The start's work in a few tasks rather than one long one, so that a slow phone still
  // answers a tap in between; nothing of the panel is shown or reachable until the last.
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
  let core;
  try {
    core = await loadModule();
  } catch (error) {
    warmedUp.then((worker) => worker?.terminate());
    byId('loading').remove();
    say(words.moduleFailed(error), 'error');
    return;
  }
  words = setText({ ...core.dialogTexts(), fileName: core.settingsFileName });
  const facts = core.settingFacts();
  const defaults = Object.fromEntries(facts.map((fact) => [fact.name, fact.defaultValue]));
  const rangeText = (fact) => words.range(fact.minimum, fact.maximum);

  // The browser's storage keeps what the visitor set with the panel or a file, in the
  // settings' own units; a link's values are shown, and only those the visitor then
  // changes are kept.
  const storageKey = 'purunimo.settings';
  const storedSettings = () => {
    try {
      const stored = JSON.parse(localStorage.getItem(storageKey) || '{}');
      const valid = facts.every((fact) => {
        const value = stored[fact.name];
        return Number.isFinite(value) && (fact.name.startsWith('size') ||
               (Number.isInteger(value) && value >= -32768 && value <= 32767));
      });
      return valid ? stored : {};
    } catch {
      return {};
    }
  };
  const kept = { ...defaults, ...storedSettings() };
  const keep = (names) => {
    for (const name of names) kept[name] = settings[name];
    try {
      localStorage.setItem(storageKey, JSON.stringify(kept));
    } catch {
      // Storage may be switched off; the page works without it.
    }
  };

  // The query: the hack's option names, then time and still. A bad value is named with
  // its range on one line and gives way to the default; so is a key the page does not
  // know, and a key given more than once.
  const query = new URLSearchParams(location.search);
  const fromQuery = (name, minimum, maximum, fallback, range) => {
    if (!query.has(name)) return null;
    const text = query.get(name);
    const value = core.wholeNumber(text, minimum, maximum);
    if (value !== null) return value;
    say(words.badValue(name, text, range, fallback), 'error');
    return fallback;
  };
  const settings = { ...kept };
  for (const fact of facts) {
    const value = fromQuery(fact.name, fact.minimum, fact.maximum, fact.defaultValue,
                            rangeText(fact));
    if (value !== null) settings[fact.name] = value;
  }
  const timeRange = [-2147483648, 2147483647];
  const startTime = fromQuery('time', ...timeRange, 0, words.range(...timeRange)) ?? 0;
  const still = (fromQuery('still', 0, 1, 0, words.range(0, 1)) ?? 0) === 1;
  const knownKeys = [...facts.map((fact) => fact.name), 'time', 'still'];
  const counted = new Map();
  for (const name of query.keys()) counted.set(name, (counted.get(name) || 0) + 1);
  for (const [name, count] of counted) {
    if (!knownKeys.includes(name)) {
      const near = knownKeys.find((known) => known === name.trim().toLowerCase());
      say(words.unknownKey(name, knownKeys, near), 'error');
    } else if (count > 1) {
      say(words.repeatedKey(name, count, query.get(name)), 'error');
    }
  }

  // The address follows the panel, holding only what differs from the defaults (and the
  // link's own start and still), so that it can be shared as it stands.
  const keepAddress = () => {
    const shown = new URLSearchParams();
    for (const fact of facts) {
      const text = String(settings[fact.name]);
      // A settings file may hold values a link cannot carry (fractions, a tone of 7).
      if (settings[fact.name] !== fact.defaultValue &&
          core.wholeNumber(text, fact.minimum, fact.maximum) !== null) shown.set(fact.name, text);
    }
    if (query.has('time') && startTime !== 0) shown.set('time', String(startTime));
    if (still) shown.set('still', '1');
    const search = shown.toString();
    try {
      history.replaceState(history.state, '', `${location.pathname}${search ? `?${search}` : ''}`);
    } catch {
      // Some browsers refuse it for a page opened from its folder; the copy still works.
    }
  };
  byId('copy-link').addEventListener('click', async () => {
    keepAddress();
    try {
      await navigator.clipboard.writeText(location.href);
      say(words.linkCopied);
    } catch {
      say(words.linkToCopy(location.href));
    }
  });

  // The panel, built from the core's facts, each control with its help in plain sight
  // (a touch screen shows no tooltips).
  const inputs = {};
  const outputs = {};
  const helpFor = (fact) => (fact.name.startsWith('size') ? words.help.size(fact.name.slice(4))
    : words.help[fact.name]);
  const help = (fact) => Object.assign(document.createElement('small'), {
    className: 'help', id: `help-${fact.name}`, textContent: helpFor(fact) });
  for (const fact of facts) {
    if (fact.choices.length) {
      const set = document.createElement('fieldset');
      set.setAttribute('aria-describedby', `help-${fact.name}`);
      set.append(Object.assign(document.createElement('legend'), { textContent: words.label(fact) }));
      const row = Object.assign(document.createElement('span'), { className: 'choices' });
      fact.choices.forEach((choice, index) => {
        const label = document.createElement('label');
        const radio = document.createElement('input');
        Object.assign(radio, { type: 'radio', name: fact.name, value: String(fact.minimum + index) });
        label.append(radio, ` ${words.choice(fact, index)}`);
        row.append(label);
      });
      set.append(row, help(fact));
      form.append(set);
      inputs[fact.name] = set;
    } else if (fact.minimum === 0 && fact.maximum === 1) {
      const label = Object.assign(document.createElement('label'), { className: 'mark' });
      const box = document.createElement('input');
      Object.assign(box, { type: 'checkbox', name: fact.name });
      box.setAttribute('aria-describedby', `help-${fact.name}`);
      label.append(box, ` ${words.label(fact)}`);
      form.append(label, help(fact));
      inputs[fact.name] = box;
    } else {
      const label = Object.assign(document.createElement('label'), { className: 'bar' });
      const slider = document.createElement('input');
      Object.assign(slider, { type: 'range', name: fact.name, min: fact.minimum,
                              max: fact.maximum, step: 1 });
      slider.setAttribute('aria-describedby', `help-${fact.name}`);
      const output = document.createElement('output');
      const part = (className, text) => Object.assign(document.createElement('span'), { className, textContent: text });
      label.append(part('name', words.label(fact)), output, part('end low', words.lowLabel(fact)),
                   slider, part('end high', words.highLabel(fact)));
      form.append(label, help(fact));
      inputs[fact.name] = slider;
      outputs[fact.name] = output;
    }
  }
  const showSettings = () => {
    for (const fact of facts) {
      const input = inputs[fact.name];
      const value = settings[fact.name];
      if (input.tagName === 'FIELDSET') {
        for (const radio of input.querySelectorAll('input')) radio.checked = Number(radio.value) === value;
      } else if (input.type === 'checkbox') {
        input.checked = value !== 0;
        // A value other than 0 and 1 (typed into a settings file) draws lines too.
        input.indeterminate = value !== 0 && value !== 1;
      } else {
        input.value = String(value);
        outputs[fact.name].textContent = String(value);
      }
    }
  };
  form.addEventListener('input', (event) => {
    const name = event.target.name;
    if (event.target.type === 'checkbox') settings[name] = event.target.checked ? 1 : 0;
    else settings[name] = Number(event.target.value);
    if (outputs[name]) outputs[name].textContent = event.target.value;
    keep([name]);
    keepAddress();
    restart();
  });
  const changeAll = (values) => {
    Object.assign(settings, values);
    keep(Object.keys(defaults));
    keepAddress();
    showSettings();
    restart();
  };
  byId('defaults').addEventListener('click', () => changeAll(defaults));

  // Settings files, read and written by the core as the Windows saver and its dialog do.
  // A file in another encoding than the saver's Shift-JIS is read all the same; saving
  // then says that what it writes is the Shift-JIS file.
  const fileInput = byId('open-file');
  let readEncoding = null;
  byId('open-button').addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    const name = JSON.stringify(file.name);
    if (file.size > core.maxSettingsFileBytes) {
      say(words.tooLargeSized(name, file.size, core.maxSettingsFileBytes), 'error');
      return;
    }
    const result = core.readSettingsFile(new Uint8Array(await file.arrayBuffer()));
    if (result.error === 'too large') {
      say(words.tooLarge(name), 'error');
    } else if (result.error) {
      say(words.notSettings(name), 'error');
    } else {
      const encoding = result.encoding && result.encoding !== 'shift_jis'
        ? words.encodings[result.encoding] || result.encoding : null;
      readEncoding = encoding && { name, encoding };
      changeAll(result.settings);
      say(words.read(name, encoding));
    }
  });
  byId('save-file').addEventListener('click', () => {
    const bytes = core.settingsFileBytes(settings);
    if (!bytes) {
      say(words.notWritten, 'error');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = core.settingsFileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    if (readEncoding) say(words.savedShiftJis(readEncoding.name, readEncoding.encoding));
  });

  // WebGL: the fixed state the saver sets, as a shader. No lighting; smooth colours, the
  // depth test with LESS, the tone's background, both faces drawn.
  // A kept drawing buffer costs a copy per frame (about 4 ms of 35 at 1024 x 768 in
  // SwiftShader), so only a still keeps it, for whoever reads its pixels. desynchronized
  // measured about 10 ms a frame dearer there, and is left out.
  const warmWorker = await warmedUp;
  await nextTask();
  const gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: true,
                                           preserveDrawingBuffer: still,
                                           powerPreference: 'low-power' });
  if (!gl) {
    document.body.classList.add('no-webgl');
    say(words.noWebgl, 'error');
  }
  // Every GL object the drawing needs, made again after a lost context comes back (the
  // old ones are gone then); null when the shader cannot be built.
  const makeDrawing = () => {
    const compile = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    const precision = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT).precision
      ? 'highp' : 'mediump';
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, `
      attribute vec3 position;
      attribute vec3 colour;
      uniform mat4 projection;
      uniform mat4 modelView;
      varying vec3 shade;
      void main() {
        shade = clamp(colour, 0.0, 1.0);
        gl_Position = projection * (modelView * vec4(position, 1.0));
      }`));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `
      precision ${precision} float;
      varying vec3 shade;
      void main() { gl_FragColor = vec4(shade, 1.0); }`));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      // A lost context fails the link too; that is not the shader's fault.
      if (!gl.isContextLost()) {
        say(words.shaderFailed(gl.getProgramInfoLog(program)), 'error');
      }
      return null;
    }
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    const stride = 6 * 4;
    const position = gl.getAttribLocation(program, 'position');
    const colour = gl.getAttribLocation(program, 'colour');
    gl.enableVertexAttribArray(position);
    gl.vertexAttribPointer(position, 3, gl.FLOAT, false, stride, 0);
    gl.enableVertexAttribArray(colour);
    gl.vertexAttribPointer(colour, 3, gl.FLOAT, false, stride, 12);
    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LESS);
    gl.clearDepth(1.0);
    gl.disable(gl.CULL_FACE);
    gl.disable(gl.BLEND);
    return { projectionAt: gl.getUniformLocation(program, 'projection'),
             modelViewAt: gl.getUniformLocation(program, 'modelView') };
  };
  let drawing = gl && makeDrawing();
  if (warmWorker) warmWorker.terminate();
  // Without the shader there is nothing to draw with, lost context or not.
  const canDraw = Boolean(drawing);

  let saver = null;
  // A still link, and a visitor who asked for less motion, start without moving; the pause
  // control (and Space) stops and starts the time for anyone.
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)').matches;
  let paused = still || lessMotion;
  // Fixed by the settings, so read once per scene rather than built again each frame.
  let lines = false;
  let background = [0, 0, 0];
  let frameRequest = 0;
  // The frame the module made last, drawn with WebGL.
  const show = () => {
    // The views point into the module's memory: upload them before the next call into it.
    gl.bufferData(gl.ARRAY_BUFFER, saver.vertices(), gl.STREAM_DRAW);
    gl.uniformMatrix4fv(drawing.projectionAt, false, saver.projection());
    gl.uniformMatrix4fv(drawing.modelViewAt, false, saver.modelView());
    const [r, g, b] = background;
    gl.clearColor(r, g, b, 0.0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    const count = lines ? saver.triangles() * 6 : saver.triangles() * 3;
    gl.drawArrays(lines ? gl.LINES : gl.TRIANGLES, 0, count);
    document.body.dataset.frameTime = String(saver.time());
  };
  // The frame at the session's time again: a still picture, one after a resize, or the
  // one the context lost before it came back.
  const drawFrame = () => {
    if (!saver || !drawing) return;
    saver.redraw();
    show();
  };
  // One step of the session's clock per displayed frame, at the display's own pacing.
  const tick = () => {
    frameRequest = 0;
    saver.frame();
    show();
    schedule();
  };
  // Nothing while hidden, paused or without a context.
  const schedule = () => {
    if (saver && drawing && !paused && !document.hidden && !frameRequest) {
      frameRequest = requestAnimationFrame(tick);
    }
  };
  const stop = () => {
    if (frameRequest) cancelAnimationFrame(frameRequest);
    frameRequest = 0;
  };
  const fitCanvas = () => {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (drawing) gl.viewport(0, 0, width, height);
    saver.resize(width, height);
  };
  // A new scene for changed settings, from the same time on.
  const newScene = () => {
    stop();
    const time = saver ? saver.time() : startTime;
    if (saver) saver.delete();
    saver = new core.WebSaver(settings, time);
    lines = saver.lines();
    background = saver.background();
  };
  function restart() {
    if (!canDraw) return;
    newScene();
    fitCanvas();
    drawFrame();
    schedule();
  }
  window.addEventListener('resize', () => {
    if (!saver) return;
    fitCanvas();
    // While it runs, the frame already asked for draws the new size before the next paint.
    if (!frameRequest) drawFrame();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) stop();
    else schedule();
    if (!document.hidden && saverMode) keepAwake();
  });

  // A GPU reset, a driver update or a laptop waking takes the context away. The browser
  // gives it back only to a page that asked for that (preventDefault); then every GL object
  // is made again and the saver goes on from the time it had.
  let lostLine = null;
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    stop();
    drawing = null;
    document.body.dataset.context = 'lost';
    lostLine = say(words.contextLost, 'error');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    drawing = makeDrawing();
    if (!drawing) return;
    if (lostLine) lostLine.remove();
    lostLine = null;
    document.body.dataset.context = 'restored';
    if (saver) {
      fitCanvas();
      drawFrame();
      schedule();
    }
  });

  const pauseButton = byId('pause');
  const showPause = () => {
    pauseButton.textContent = paused ? words.play : words.pause;
    document.body.dataset.paused = paused ? '1' : '0';
  };
  const togglePause = () => {
    paused = !paused;
    showPause();
    if (paused) stop();
    else schedule();
  };
  pauseButton.addEventListener('click', togglePause);
  // Space pauses wherever it has no other meaning (a button or a mark takes it itself).
  document.addEventListener('keydown', (event) => {
    if (event.key !== ' ' || saverMode || event.defaultPrevented) return;
    if (event.target.closest && event.target.closest('button, input, summary, a, textarea, select')) return;
    event.preventDefault();
    togglePause();
  });

  // Saver mode: full screen, no pointer, the screen kept awake; any key, mouse button or
  // touch ends it, as on Windows, and moving the mouse does not. Focus comes back to the
  // control that started it.
  let saverMode = false;
  let wakeLock = null;
  const saverButton = byId('saver-mode');
  const keepAwake = async () => {
    try {
      if ('wakeLock' in navigator && !wakeLock) {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      }
    } catch {
      // Refused (a hidden page, a policy): the screen may sleep.
    }
  };
  const endSaverMode = () => {
    if (!saverMode) return;
    saverMode = false;
    document.body.classList.remove('saver-mode');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    if (wakeLock) wakeLock.release().catch(() => {});
    wakeLock = null;
    saverButton.focus();
  };
  saverButton.addEventListener('click', async () => {
    if (!canDraw) return;
    saverMode = true;
    document.body.classList.add('saver-mode');
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    } catch {
      // No full screen here (an iframe, a policy): the saver fills the window instead.
    }
    keepAwake();
  });
  // What ends saver mode does nothing else: the key's release does not press the focused
  // button again, and a tap's click does not land on the panel that has just come back.
  let swallowing = null;
  const swallow = (event) => {
    if (!swallowing || !swallowing.types.has(event.type)) return;
    if (event.type === 'keyup' && event.key !== swallowing.key) return;
    event.preventDefault();
    event.stopPropagation();
    swallowing.types.delete(event.type);
  };
  const endOnInput = (event) => {
    if (!saverMode) return;
    event.preventDefault();
    event.stopPropagation();
    // A prevented key press makes no keypress; a prevented pointer press may still click.
    swallowing = event.type === 'keydown' ? { types: new Set(['keyup']), key: event.key }
      : { types: new Set(['mousedown', 'mouseup', 'click']) };
    const these = swallowing;
    setTimeout(() => { if (swallowing === these) swallowing = null; }, 600);
    endSaverMode();
  };
  document.addEventListener('keydown', endOnInput, true);
  document.addEventListener('pointerdown', endOnInput, true);
  document.addEventListener('mousedown', endOnInput, true);
  for (const type of ['keyup', 'mousedown', 'mouseup', 'click']) {
    document.addEventListener(type, swallow, true);
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) endSaverMode();
  });

  // A remote's arrows and Enter (and a keyboard's) reach every control of the panel.
  PurunimoFocus.rove(byId('panel'), saverButton);

  for (const [id, text] of [['saver-mode', words.saverMode], ['defaults', words.defaults],
                            ['open-button', words.open], ['save-file', words.save],
                            ['copy-link', words.copyLink]]) byId(id).textContent = text;
  await nextTask();
  showPause();
  showSettings();
  keepAddress();
  // The scene, the page's first layout (which sizing the canvas waits for) and the first
  // frame each take a slow phone tens of milliseconds: a task each.
  if (canDraw) {
    newScene();
    await nextTask();
    fitCanvas();
    await nextTask();
    drawFrame();
    schedule();
  }
  byId('loading').remove();
  byId('controls').hidden = false;
  document.body.dataset.ready = '1';
})();
