'use strict';
// The page side of the web build: draws the display lists the game hands over (see
// app/lib/display_list_text.h), turns pointer, key and visibility events into the game's input,
// plays its sounds through Web Audio and keeps the persistent folder in the browser's storage.
// `RB` also answers the questions a test asks (state, dump, saved values, where to tap).
(function () {
  const canvas = document.getElementById('game');
  const context = canvas.getContext('2d');
  const message = document.getElementById('message');

  // DejaVu Sans Bold's metrics, as the desktop's font library reports them.
  const kAscent = 0.928;
  const kLineSkip = 1.164;
  const kOutline = [43, 43, 58];

  const RB = (window.RB = {
    frames: 0,
    firstFrameMs: null,
    persisted: 0,
    stopped_: false,
    error: null,
    imagesPending: 0,
  });

  // ---- arguments, from the page's address: ?scene=Level1&speed=4 ----
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) args.push('--' + key, value);
  const languages = { en: 'English', de: 'German', fr: 'French', es: 'Spanish', it: 'Italian', nl: 'Dutch',
                      pt: 'Portuguese', ru: 'Russian', ja: 'Japanese', ko: 'Korean', zh: 'Chinese', pl: 'Polish',
                      sv: 'Swedish', da: 'Danish', fi: 'Finnish', nb: 'Norwegian', tr: 'Turkish' };
  const language = languages[(navigator.language || 'en').slice(0, 2).toLowerCase()] || 'English';
  const dpr = () => window.devicePixelRatio || 1;
  args.push('--language', language, '--screen-width', String(Math.round(screen.width * dpr())),
            '--screen-height', String(Math.round(screen.height * dpr())));

  // ---- the canvas and where the game's picture sits in it ----
  let list = null;
  const box = { scale: 1, x: 0, y: 0 };
  function resize() {
    canvas.width = Math.max(1, Math.round(window.innerWidth * dpr()));
    canvas.height = Math.max(1, Math.round(window.innerHeight * dpr()));
    if (list) paint();
  }
  window.addEventListener('resize', resize);
  resize();

  const css = (c, alpha = 1) =>
    `rgba(${Math.round(c[0] * 255)},${Math.round(c[1] * 255)},${Math.round(c[2] * 255)},${c[3] * alpha})`;

  // ---- pictures ----
  const images = new Map();
  function image(name) {
    let entry = images.get(name);
    if (!entry) {
      entry = { img: new Image(), state: 'loading', tinted: new Map() };
      RB.imagesPending++;
      entry.img.onload = () => { entry.state = 'ready'; RB.imagesPending--; };
      entry.img.onerror = () => { entry.state = 'missing'; RB.imagesPending--; };
      entry.img.src = 'art/' + name + '.svg';
      images.set(name, entry);
    }
    return entry;
  }
  // A picture multiplied by a colour, kept per size and colour.
  function tinted(entry, width, height, color) {
    const w = Math.max(1, Math.round(width)), h = Math.max(1, Math.round(height));
    const key = `${w}x${h}:${color[0]},${color[1]},${color[2]}`;
    let picture = entry.tinted.get(key);
    if (!picture) {
      if (entry.tinted.size > 64) entry.tinted.clear();
      picture = document.createElement('canvas');
      picture.width = w;
      picture.height = h;
      const g = picture.getContext('2d');
      g.drawImage(entry.img, 0, 0, w, h);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = css(color);
      g.fillRect(0, 0, w, h);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(entry.img, 0, 0, w, h);
      entry.tinted.set(key, picture);
    }
    return picture;
  }

  // The part of the quad an image fill shows (1 from the left, 2 from the bottom, 3 round from the top).
  function clipFill(w, h, fill, amount) {
    if (!fill || amount >= 1) return true;
    if (!(amount > 0)) return false;
    context.beginPath();
    if (fill === 1) context.rect(-w / 2, -h / 2, w * amount, h);
    else if (fill === 2) context.rect(-w / 2, h / 2 - h * amount, w, h * amount);
    else {
      const r = Math.hypot(w, h);
      context.moveTo(0, 0);
      context.arc(0, 0, r, -Math.PI / 2, -Math.PI / 2 + amount * 2 * Math.PI);
      context.closePath();
    }
    context.clip();
    return true;
  }

  function quad(x, y, w, h, rotation, flip, fill, amount, draw) {
    if (!w || !h) return;
    context.save();
    context.translate(x, y);
    if (rotation) context.rotate((rotation * Math.PI) / 180);
    if (flip) context.scale(-1, 1);
    if (w < 0) { context.scale(-1, 1); w = -w; }
    if (h < 0) { context.scale(1, -1); h = -h; }
    if (clipFill(w, h, fill, amount)) draw(w, h);
    context.restore();
  }

  function sprite([, name, x, y, w, h, rotation, color, flip, fill, amount]) {
    if (!(color[3] > 0)) return;
    const entry = image(name);
    if (entry.state === 'loading') return;
    quad(x, y, w, h, rotation, flip, fill, amount, (w, h) => {
      if (entry.state === 'missing') {
        context.fillStyle = 'rgba(255,0,255,0.25)';
        context.fillRect(-w / 2, -h / 2, w, h);
        context.strokeStyle = '#f0f';
        context.lineWidth = Math.min(4, w / 2, h / 2);
        context.strokeRect(-w / 2, -h / 2, w, h);
        return;
      }
      context.globalAlpha = color[3];
      const white = color[0] >= 1 && color[1] >= 1 && color[2] >= 1;
      const picture = white ? entry.img : tinted(entry, w * box.scale, h * box.scale, color);
      context.drawImage(picture, -w / 2, -h / 2, w, h);
    });
  }

  function rect([, x, y, w, h, rotation, color, fill, amount]) {
    if (!(color[3] > 0)) return;
    quad(x, y, w, h, rotation, false, fill, amount, (w, h) => {
      context.fillStyle = css(color);
      context.fillRect(-w / 2, -h / 2, w, h);
    });
  }

  function text([, x, y, w, rotation, size, align, outline, lines]) {
    if (!(size > 0) || !lines.length) return;
    context.save();
    context.translate(Math.round(x), Math.round(y));
    if (rotation) context.rotate((rotation * Math.PI) / 180);
    context.font = `bold ${size}px RBFont, sans-serif`;
    context.textBaseline = 'alphabetic';
    const skip = size * kLineSkip;
    let top = Math.round(-skip * lines.length * 0.5);
    const placed = [];
    for (const line of lines) {
      let width = 0;
      const start = placed.length;
      for (const [words, color] of line) {
        placed.push({ words, color, x: width, y: top + size * kAscent });
        width += context.measureText(words).width;
      }
      const left = align === 0 ? -w / 2 : align === 2 ? w / 2 - width : -width / 2;
      for (let i = start; i < placed.length; ++i) placed[i].x += Math.round(left);
      top += skip;
    }
    if (outline) {
      context.lineJoin = 'round';
      context.lineWidth = 2 * Math.max(1, Math.round(size * box.scale * 0.08)) / box.scale;
      for (const run of placed) {
        context.strokeStyle = css([kOutline[0] / 255, kOutline[1] / 255, kOutline[2] / 255, 1], run.color[3]);
        context.strokeText(run.words, run.x, run.y);
      }
    }
    for (const run of placed) {
      context.fillStyle = css(run.color);
      context.fillText(run.words, run.x, run.y);
    }
    context.restore();
  }

  function polyline([, thickness, color, points]) {
    if (!(color[3] > 0) || points.length < 4) return;
    context.beginPath();
    context.moveTo(points[0], points[1]);
    for (let i = 2; i + 1 < points.length; i += 2) context.lineTo(points[i], points[i + 1]);
    context.lineWidth = thickness;
    context.lineCap = 'round';
    context.lineJoin = 'round';
    context.strokeStyle = css(color);
    context.stroke();
  }

  const painters = [sprite, rect, text, polyline];
  function paint() {
    box.scale = Math.min(canvas.width / list.w, canvas.height / list.h);
    box.x = (canvas.width - list.w * box.scale) / 2;
    box.y = (canvas.height - list.h * box.scale) / 2;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.setTransform(box.scale, 0, 0, box.scale, box.x, box.y);
    context.save();
    context.beginPath();
    context.rect(0, 0, list.w, list.h);
    context.clip();
    context.fillStyle = css(list.clear);
    context.fillRect(0, 0, list.w, list.h);
    for (const command of list.commands) painters[command[0]](command);
    context.restore();
  }

  RB.draw = (json) => {
    list = JSON.parse(json);
    paint();
    if (RB.firstFrameMs === null) {
      RB.firstFrameMs = performance.now();
      message.style.display = 'none';
    }
    RB.frames++;
  };
  RB.stopped = () => {
    RB.stopped_ = true;
    message.textContent = 'Bye! Reload the page to play again.';
    message.style.display = 'flex';
  };
  RB.failed = (why) => {
    RB.error = why;
    message.textContent = 'The game could not start: ' + why;
    message.style.display = 'flex';
  };

  // ---- input ----
  // From the page's CSS pixels to the game's picture.
  const toGame = (e) => {
    const r = canvas.getBoundingClientRect();
    return [((e.clientX - r.left) * dpr() - box.x) / box.scale, ((e.clientY - r.top) * dpr() - box.y) / box.scale];
  };
  const call = (name, ...values) => Module._rb_pointer && Module['_' + name](...values);
  const fingers = new Map();  // pointer id -> finger number, the lowest free one, as phones count
  function finger(id) {
    if (!fingers.has(id)) {
      let n = 0;
      while ([...fingers.values()].includes(n)) n++;
      fingers.set(id, n);
    }
    return fingers.get(id);
  }
  const buttonCode = (button) => (button === 2 ? 1 : button === 1 ? 2 : 0);
  function pointer(e, phase) {
    e.preventDefault();
    const [x, y] = toGame(e);
    if (e.pointerType === 'mouse') {
      if (phase === 'move') call('rb_pointer', 0, x, y, 0, 0);
      else call('rb_pointer', 1, x, y, buttonCode(e.button), phase === 'down' ? 1 : 0);
      return;
    }
    const id = finger(e.pointerId);
    const code = { down: 0, move: 1, up: 3, cancel: 4 }[phase];
    if (phase === 'up' || phase === 'cancel') fingers.delete(e.pointerId);
    call('rb_pointer', 2, x, y, id, code);
  }
  canvas.addEventListener('pointerdown', (e) => {
    RB.audio.unlock();
    canvas.setPointerCapture(e.pointerId);
    pointer(e, 'down');
  });
  canvas.addEventListener('pointermove', (e) => pointer(e, 'move'));
  canvas.addEventListener('pointerup', (e) => pointer(e, 'up'));
  canvas.addEventListener('pointercancel', (e) => pointer(e, 'cancel'));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    call('rb_pointer', 3, -e.deltaX / 100, -e.deltaY / 100, 0, 0);
  }, { passive: false });
  window.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') call('rb_back');
  });
  document.addEventListener('visibilitychange', () => {
    call('rb_focus', document.hidden ? 0 : 1);
    if (document.hidden) RB.persist();
  });

  // ---- sound ----
  RB.audio = {
    context: null,
    output: null,
    buffers: new Map(),
    voices: new Map(),
    unlock() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.output = this.context.createGain();
      this.output.gain.value = this.masterVolume ?? 1;
      this.output.connect(this.context.destination);
      for (const [id, voice] of this.voices) this.start(id, voice);
    },
    buffer(file) {
      if (!this.buffers.has(file)) {
        let bytes;
        try { bytes = Module.FS.readFile(file); } catch (error) { bytes = null; }
        this.buffers.set(file, bytes ? this.context.decodeAudioData(bytes.slice().buffer) : Promise.reject(file));
      }
      return this.buffers.get(file);
    },
    start(id, voice) {
      this.buffer(voice.file).then((data) => {
        if (this.voices.get(id) !== voice) return;  // stopped meanwhile
        voice.source = this.context.createBufferSource();
        voice.source.buffer = data;
        voice.source.loop = voice.loop;
        voice.gain = this.context.createGain();
        voice.gain.gain.value = voice.volume;
        voice.source.connect(voice.gain).connect(this.output);
        voice.source.onended = () => { if (this.voices.get(id) === voice) this.voices.delete(id); };
        voice.source.start();
      }, () => this.voices.delete(id));
    },
    play(id, file, volume, loop) {
      // Before the first tap only music waits; a click sound from then would come too late.
      if (!this.context && !loop) return;
      const voice = { file, volume, loop: !!loop };
      this.voices.set(id, voice);
      if (this.context) this.start(id, voice);
    },
    stop(id) {
      const voice = this.voices.get(id);
      this.voices.delete(id);
      if (voice && voice.source) voice.source.stop();
    },
    volume(id, volume) {
      const voice = this.voices.get(id);
      if (!voice) return;
      voice.volume = volume;
      if (voice.gain) voice.gain.gain.value = volume;
    },
    master(volume) {
      this.masterVolume = volume;
      if (this.output) this.output.gain.value = volume;
    },
    pause(paused) {
      if (!this.context) return;
      if (paused) this.context.suspend();
      else this.context.resume();
    },
  };

  // ---- the persistent folder in the browser's storage ----
  let syncing = false, again = false;
  RB.persist = () => {
    if (!window.Module || !Module.FS) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('railbuddies: saving to the browser failed', error);
      else RB.persisted++;
      if (again) { again = false; RB.persist(); }
    });
  };
  window.addEventListener('pagehide', () => RB.persist());

  // ---- questions a test asks ----
  const ask = (name, types, values) => JSON.parse(Module.ccall(name, 'string', types, values));
  RB.state = () => ask('rb_state', [], []);
  RB.dump = (target) => ask('rb_dump', ['string'], [target]);
  RB.savedInt = (key, fallback = 0) => Module.ccall('rb_saved_int', 'number', ['string', 'number'], [key, fallback]);
  // From the game's picture to the page's CSS pixels.
  RB.toPage = (point) => {
    if (!point) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.left + (point[0] * box.scale + box.x) / dpr(), y: r.top + (point[1] * box.scale + box.y) / dpr() };
  };
  // Where to tap an object or a world point, in the page's CSS pixels; null when it is not there.
  RB.screenPoint = (path) => RB.toPage(ask('rb_screen_point', ['string'], [path]));
  RB.worldPoint = (x, y) => RB.toPage(ask('rb_world_point', ['number', 'number'], [x, y]));

  window.Module = {
    arguments: args,
    canvas,
    preRun: [() => {
      // Saved progress lives in the browser's storage; it is read back before the game starts.
      const FS = Module.FS;
      FS.mkdir('/persistent');
      FS.mount(FS.filesystems.IDBFS, {}, '/persistent');
      Module.addRunDependency('saved-progress');
      FS.syncfs(true, (error) => {
        if (error) console.warn('railbuddies: no saved progress could be read', error);
        Module.removeRunDependency('saved-progress');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
