// SPDX-License-Identifier: MIT
// The page's texts in English and in Japanese, the settings' words being those the Windows
// dialog shows (each fact brings them from the module); the page picks one from the
// browser's languages.
'use strict';

window.PurunimoWords = {
  // Japanese when the browser puts Japanese first, English otherwise.
  language: () => {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('ja') ? 'ja' : 'en';
  },

  en: (dialog = {}) => ({
    lang: 'en',
    title: 'settings',
    intro: 'A screen saver: three soft lumps merge and part. Saver mode fills the screen; ' +
           'any key, click or tap ends it.',
    loading: 'Loading the saver…',
    canvas: 'The saver: three soft lumps merging and parting',
    panel: 'Settings',
    label: (fact) => fact.words.en.label,
    lowLabel: (fact) => fact.words.en.lowLabel,
    highLabel: (fact) => fact.words.en.highLabel,
    choice: (fact, index) => fact.words.en.choices[index],
    help: {
      tone: 'The colour of the lumps and of the ground behind them.',
      grid: 'How finely the surface is shaped: finer is smoother and takes more work.',
      wireframe: 'Draws the surface as a mesh of lines instead of filled.',
      speed: 'How far the lumps move from one frame to the next.',
      size: (n) => `How large lump ${n} is.`,
    },
    saverMode: 'Saver mode',
    pause: 'Pause',
    play: 'Play',
    defaults: 'Defaults',
    open: `Open ${dialog.fileName}…`,
    save: `Save ${dialog.fileName}`,
    copyLink: 'Copy link',
    range: (low, high) => (low === 0 && high === 1 ? '0 or 1' : `a whole number from ${low} to ${high}`),
    badValue: (name, text, range, fallback) =>
      `The link's ${name}=${JSON.stringify(text)} is not ${range}; ${name} ${fallback} is used.`,
    unknownKey: (name, known, near) => `The link's ${JSON.stringify(name)} is not one of ` +
      `${known.join(', ')}; it is ignored${near ? ` (did you mean ${near}?)` : ''}.`,
    repeatedKey: (name, count, first) =>
      `The link gives ${name} ${count} times; the first, ${JSON.stringify(first)}, is used.`,
    linkCopied: 'The link to this look is copied.',
    linkToCopy: (href) => `Copy this link to share the look: ${href}`,
    moduleFailed: (error) => `The saver's WebAssembly module did not load: ${error}`,
    noWebgl: 'WebGL is missing: this browser cannot draw the saver (it needs WebGL). ' +
             'The settings and the settings file still work.',
    shaderFailed: (log) => `WebGL could not build the saver's shader: ${log}`,
    contextLost: 'The graphics card was reset; the picture comes back when the browser gives it back.',
    tooLargeSized: (name, size, most) => `${name} is too large for a settings file (${size} bytes, ` +
      `at most ${most}); nothing was changed.`,
    tooLarge: (name) => `${name} is too large for a settings file; nothing was changed.`,
    notSettings: (name) => `${name} is not a settings file (none of the seven settings under ` +
      '[Section]); nothing was changed.',
    read: (name, encoding) => `Settings read from ${name}${encoding ? ` (${encoding})` : ''}.`,
    encodings: { 'utf-8': 'UTF-8', 'utf-8-bom': 'UTF-8 with a byte order mark',
                 'utf-16le': 'UTF-16, little-endian', 'utf-16be': 'UTF-16, big-endian' },
    savedShiftJis: (name, encoding) => `Saved as the Shift-JIS file the Windows saver reads; ` +
      `${name} was ${encoding}.`,
    notWritten: 'The settings file could not be written.',
  }),

  ja: (dialog = {}) => ({
    lang: 'ja',
    title: dialog.caption,
    intro: 'スクリーンセーバーです。三つのこぶが融け合っては分かれます。全画面表示は、' +
           'どれかのキー、クリックかタップで終わります。',
    loading: '読み込み中…',
    canvas: 'スクリーンセーバー: 三つのこぶが融け合っては分かれる様子',
    panel: '設定',
    label: (fact) => fact.words.ja.label,
    lowLabel: (fact) => fact.words.ja.lowLabel,
    highLabel: (fact) => fact.words.ja.highLabel,
    choice: (fact, index) => fact.words.ja.choices[index],
    help: {
      tone: 'こぶと、その後ろの地の色です。',
      grid: '表面を形づくる細かさです。細かいほど滑らかになり、手間も増えます。',
      wireframe: '表面を塗らずに、線の網で描きます。',
      speed: '一コマごとに、こぶが動く量です。',
      size: (n) => `こぶ${n}の大きさです。`,
    },
    saverMode: '全画面で表示',
    pause: '一時停止',
    play: '再生',
    defaults: '初期値に戻す',
    open: `${dialog.fileName} を開く…`,
    save: `${dialog.fileName} を保存`,
    copyLink: 'リンクをコピー',
    range: (low, high) => (low === 0 && high === 1 ? '0 か 1' : `${low} から ${high} までの整数`),
    badValue: (name, text, range, fallback) =>
      `リンクの ${name}=${JSON.stringify(text)} は ${range}ではありません。${name} は ${fallback} にします。`,
    unknownKey: (name, known, near) => `リンクの ${JSON.stringify(name)} は ${known.join(', ')} の` +
      `どれでもないので、使いません${near ? ` (${near} のことですか?)` : ''}。`,
    repeatedKey: (name, count, first) =>
      `リンクに ${name} が ${count} 回あります。最初の ${JSON.stringify(first)} を使います。`,
    linkCopied: 'この見た目へのリンクをコピーしました。',
    linkToCopy: (href) => `このリンクで見た目を共有できます: ${href}`,
    moduleFailed: (error) => `WebAssembly のモジュールを読み込めませんでした: ${error}`,
    noWebgl: 'このブラウザーには WebGL がないため、絵を描けません。設定と設定ファイルは使えます。',
    shaderFailed: (log) => `WebGL でシェーダーを作れませんでした: ${log}`,
    contextLost: 'グラフィックスが初期化されました。ブラウザーが戻すと、絵も戻ります。',
    tooLargeSized: (name, size, most) => `${name} は設定ファイルにしては大きすぎます (${size} バイト、` +
      `最大 ${most})。何も変えていません。`,
    tooLarge: (name) => `${name} は設定ファイルにしては大きすぎます。何も変えていません。`,
    notSettings: (name) => `${name} は設定ファイルではありません ([Section] に七つの設定の` +
      'どれもありません)。何も変えていません。',
    read: (name, encoding) => `${name} から設定を読みました${encoding ? ` (${encoding})` : ''}。`,
    encodings: { 'utf-8': 'UTF-8', 'utf-8-bom': 'BOM 付き UTF-8',
                 'utf-16le': 'UTF-16 リトルエンディアン', 'utf-16be': 'UTF-16 ビッグエンディアン' },
    savedShiftJis: (name, encoding) => `Windows のスクリーンセーバーが読む Shift-JIS で保存しました` +
      ` (${name} は ${encoding} でした)。`,
    notWritten: '設定ファイルを書けませんでした。',
  }),
};
