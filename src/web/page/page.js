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
  };

  let core;
  try {
    core = await PurunimoModule();
  } catch (error) {
    say(`The saver's WebAssembly module did not load: ${error}`, 'error');
    return;
  }
  const facts = core.settingFacts();
  const defaults = Object.fromEntries(facts.map((fact) => [fact.name, fact.defaultValue]));
  const rangeText = (fact) => (fact.minimum === 0 && fact.maximum === 1 ? '0 or 1'
    : `a whole number from ${fact.minimum} to ${fact.maximum}`);

  // The browser's storage keeps what the panel or a file set, in the settings' own units.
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
  const store = (values) => {
    try {
      localStorage.setItem(storageKey, JSON.stringify(values));
    } catch {
      // Storage may be switched off; the page works without it.
    }
  };

  // The query: the hack's option names, then time and still. A bad value is named with
  // its range on one line and gives way to the default.
  const query = new URLSearchParams(location.search);
  const fromQuery = (name, minimum, maximum, fallback, range) => {
    if (!query.has(name)) return null;
    const text = query.get(name);
    const value = core.wholeNumber(text, minimum, maximum);
    if (value !== null) return value;
    say(`The link's ${name}=${JSON.stringify(text)} is not ${range}; ` +
        `${name} ${fallback} is used.`, 'error');
    return fallback;
  };
  const settings = { ...defaults, ...storedSettings() };
  for (const fact of facts) {
    const value = fromQuery(fact.name, fact.minimum, fact.maximum, fact.defaultValue,
                            rangeText(fact));
    if (value !== null) settings[fact.name] = value;
  }
  const startTime = fromQuery('time', -2147483648, 2147483647, 0,
                              'a whole number from -2147483648 to 2147483647') ?? 0;
  const still = (fromQuery('still', 0, 1, 0, '0 or 1') ?? 0) === 1;

  // The panel, built from the core's facts.
  const inputs = {};
  const outputs = {};
  for (const fact of facts) {
    if (fact.choices.length) {
      const set = document.createElement('fieldset');
      set.innerHTML = `<legend></legend>`;
      set.querySelector('legend').textContent = fact.label;
      fact.choices.forEach((choice, index) => {
        const label = document.createElement('label');
        label.style.display = 'inline';
        const radio = document.createElement('input');
        Object.assign(radio, { type: 'radio', name: fact.name, value: String(fact.minimum + index) });
        label.append(radio, ` ${choice} `);
        set.append(label);
      });
      form.append(set);
      inputs[fact.name] = set;
    } else if (fact.minimum === 0 && fact.maximum === 1) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      Object.assign(box, { type: 'checkbox', name: fact.name, title: fact.help });
      label.append(box, ` ${fact.label}`);
      form.append(label);
      inputs[fact.name] = box;
    } else {
      const label = document.createElement('label');
      label.className = 'bar';
      label.title = fact.help;
      const slider = document.createElement('input');
      Object.assign(slider, { type: 'range', name: fact.name, min: fact.minimum,
                              max: fact.maximum, step: 1 });
      const output = document.createElement('output');
      const end = (text) => Object.assign(document.createElement('span'), { className: 'end', textContent: text });
      label.append(end(fact.label), end(fact.lowLabel), slider, end(fact.highLabel), output);
      form.append(label);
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
    store(settings);
    restart();
  });
  document.getElementById('defaults').addEventListener('click', () => {
    Object.assign(settings, defaults);
    store(settings);
    showSettings();
    restart();
  });

  // Settings files, read and written by the core as the Windows saver and its dialog do.
  const fileInput = document.getElementById('open-file');
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    const name = JSON.stringify(file.name);
    if (file.size > core.maxSettingsFileBytes) {
      say(`${name} is too large for a settings file (${file.size} bytes, at most ` +
          `${core.maxSettingsFileBytes}); nothing was changed.`, 'error');
      return;
    }
    const result = core.readSettingsFile(new Uint8Array(await file.arrayBuffer()));
    if (result.error === 'too large') {
      say(`${name} is too large for a settings file; nothing was changed.`, 'error');
    } else if (result.error) {
      say(`${name} is not a settings file (none of the seven settings under [Section]); ` +
          'nothing was changed.', 'error');
    } else {
      Object.assign(settings, result.settings);
      store(settings);
      showSettings();
      restart();
      say(`Settings read from ${name}.`);
    }
  });
  document.getElementById('save-file').addEventListener('click', () => {
    const bytes = core.settingsFileBytes(settings);
    if (!bytes) {
      say('The settings file could not be written.', 'error');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = core.settingsFileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  // WebGL: the fixed state the saver sets, as a shader. No lighting; smooth colours, the
  // depth test with LESS, the tone's background, both faces drawn.
  const gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: true,
                                           preserveDrawingBuffer: true });
  if (!gl) {
    document.body.classList.add('no-webgl');
    say('WebGL is missing: this browser cannot draw the saver (it needs WebGL). ' +
        'The settings and the settings file still work.', 'error');
  }
  const program = gl && (() => {
    const compile = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    const precision = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT).precision
      ? 'highp' : 'mediump';
    const linked = gl.createProgram();
    gl.attachShader(linked, compile(gl.VERTEX_SHADER, `
      attribute vec3 position;
      attribute vec3 colour;
      uniform mat4 projection;
      uniform mat4 modelView;
      varying vec3 shade;
      void main() {
        shade = clamp(colour, 0.0, 1.0);
        gl_Position = projection * (modelView * vec4(position, 1.0));
      }`));
    gl.attachShader(linked, compile(gl.FRAGMENT_SHADER, `
      precision ${precision} float;
      varying vec3 shade;
      void main() { gl_FragColor = vec4(shade, 1.0); }`));
    gl.linkProgram(linked);
    if (!gl.getProgramParameter(linked, gl.LINK_STATUS)) {
      say(`WebGL could not build the saver's shader: ${gl.getProgramInfoLog(linked)}`, 'error');
      return null;
    }
    return linked;
  })();
  let buffer = null;
  if (program) {
    gl.useProgram(program);
    buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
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
  }
  const uniform = (name) => program && gl.getUniformLocation(program, name);
  const projectionAt = uniform('projection');
  const modelViewAt = uniform('modelView');

  let saver = null;
  // Fixed by the settings, so read once per scene rather than built again each frame.
  let lines = false;
  let background = [0, 0, 0];
  let frameRequest = 0;
  // The frame the module made last, drawn with WebGL.
  const show = () => {
    // The views point into the module's memory: upload them before the next call into it.
    gl.bufferData(gl.ARRAY_BUFFER, saver.vertices(), gl.STREAM_DRAW);
    gl.uniformMatrix4fv(projectionAt, false, saver.projection());
    gl.uniformMatrix4fv(modelViewAt, false, saver.modelView());
    const [r, g, b] = background;
    gl.clearColor(r, g, b, 0.0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    const count = lines ? saver.triangles() * 6 : saver.triangles() * 3;
    gl.drawArrays(lines ? gl.LINES : gl.TRIANGLES, 0, count);
    document.body.dataset.frameTime = String(saver.time());
  };
  // The frame at the session's time again: a still picture, or one after a resize.
  const drawFrame = () => {
    if (!saver) return;
    saver.redraw();
    show();
  };
  // One step of the session's clock per displayed frame, at the display's own pacing;
  // nothing while hidden.
  const tick = () => {
    frameRequest = 0;
    saver.frame();
    show();
    schedule();
  };
  const schedule = () => {
    if (saver && !still && !document.hidden && !frameRequest) frameRequest = requestAnimationFrame(tick);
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
    gl.viewport(0, 0, width, height);
    saver.resize(width, height);
  };
  // A new scene for changed settings, from the same time on.
  function restart() {
    if (!program) return;
    stop();
    const time = saver ? saver.time() : startTime;
    if (saver) saver.delete();
    saver = new core.WebSaver(settings, time);
    lines = saver.lines();
    background = saver.background();
    fitCanvas();
    if (still) drawFrame();
    schedule();
  }
  window.addEventListener('resize', () => {
    if (!saver) return;
    fitCanvas();
    if (still) drawFrame();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) stop();
    else schedule();
    if (!document.hidden && saverMode) keepAwake();
  });

  // Saver mode: full screen, no pointer, the screen kept awake; any key or mouse button
  // ends it, as on Windows, and moving the mouse does not.
  let saverMode = false;
  let wakeLock = null;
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
  };
  document.getElementById('saver-mode').addEventListener('click', async () => {
    if (!program) return;
    saverMode = true;
    document.body.classList.add('saver-mode');
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    } catch {
      // No full screen here (an iframe, a policy): the saver fills the window instead.
    }
    keepAwake();
  });
  const endOnInput = (event) => {
    if (!saverMode) return;
    event.preventDefault();
    endSaverMode();
  };
  document.addEventListener('keydown', endOnInput, true);
  document.addEventListener('mousedown', endOnInput, true);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) endSaverMode();
  });

  showSettings();
  restart();
  document.body.dataset.ready = '1';
})();
