// The phone page: pairs once, then keeps one WebSocket to the editor that started the
// presentation. Commands go out only on a live socket and are never kept for later: after a
// reconnect nothing is sent again. The page shows the state the editor sends, nothing more.
'use strict';

const kTokenKey = 'lumacue.remote.token';
const kFirstRetryMs = 500;
const kLongestRetryMs = 8000;

const page = {
  token: localStorage.getItem(kTokenKey),
  socket: null,
  retryMs: kFirstRetryMs,
  retryTimer: null,
  state: null,
  stateAt: 0,
};

const $ = (id) => document.getElementById(id);

function setStatus(text, kind) {
  const status = $('status');
  status.textContent = text;
  status.className = 'status ' + kind;
}

function showPairing(message) {
  $('pairing').hidden = false;
  $('remote').hidden = true;
  $('pair-message').textContent = message || '';
}

function showRemote() {
  $('pairing').hidden = true;
  $('remote').hidden = false;
}

function clock(seconds) {
  if (seconds === null || seconds === undefined || !isFinite(seconds)) return '–';
  const whole = Math.max(0, Math.round(seconds));
  const h = Math.floor(whole / 3600);
  const m = Math.floor((whole % 3600) / 60);
  const s = String(whole % 60).padStart(2, '0');
  return h > 0 ? h + ':' + String(m).padStart(2, '0') + ':' + s : m + ':' + s;
}

function live() {
  return page.socket !== null && page.socket.readyState === WebSocket.OPEN;
}

function presenting() {
  return live() && page.state !== null && page.state.presenting;
}

function showTimes() {
  const state = page.state;
  if (!presenting()) {
    $('elapsed').textContent = '–';
    $('remaining').textContent = '–';
    return;
  }
  // The editor sends a state when something changes; the clock moves on in between.
  const since = (performance.now() - page.stateAt) / 1000;
  $('elapsed').textContent = clock(state.elapsedSeconds + since);
  const left = state.remainingSeconds;
  $('remaining').textContent = left === null ? '–' : clock(Math.max(0, left - since));
}

function showState() {
  const state = page.state;
  const on = presenting();
  for (const key of document.querySelectorAll('.key')) key.disabled = !on;
  if (!live()) {
    setStatus('Not connected', 'offline');
  } else if (!on) {
    setStatus('No presentation', 'idle');
  } else {
    setStatus(state.paused ? 'Paused' : 'Running', 'live');
  }
  const toggle = $('toggle');
  const paused = on ? state.paused : true;
  toggle.textContent = paused ? 'Play' : 'Pause';
  toggle.setAttribute('aria-label', paused ? 'Play' : 'Pause');
  toggle.dataset.paused = String(paused);
  const blank = $('blank');
  const blanked = on && state.blank;
  blank.textContent = blanked ? 'Show' : 'Blank';
  blank.setAttribute('aria-label', blanked ? 'Show the text again' : 'Blank the screen');
  blank.setAttribute('aria-pressed', String(blanked));
  let speed = '–';
  if (on) {
    speed = Math.round(state.speed) + ' px/s';
    if (state.pace != null) {
      speed = Math.round(state.pace) + ' wpm · ' + speed;
    } else if (state.wordsPerMinute !== null) {
      speed += ' · ' + Math.round(state.wordsPerMinute) + ' wpm';
    }
  }
  $('speed').textContent = speed;
  $('words').textContent = on && state.readingWords ? state.readingWords : '\u00a0';
  showTimes();
}

function scheduleReconnect() {
  clearTimeout(page.retryTimer);
  page.retryTimer = setTimeout(connect, page.retryMs);
  page.retryMs = Math.min(page.retryMs * 2, kLongestRetryMs);
}

function forgetDevice(message) {
  page.token = null;
  localStorage.removeItem(kTokenKey);
  page.state = null;
  showState();
  showPairing(message);
}

function connect() {
  clearTimeout(page.retryTimer);
  if (!page.token || page.socket !== null) return;
  const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
  const socket = new WebSocket(
      scheme + location.host + '/api/events?token=' + encodeURIComponent(page.token));
  page.socket = socket;
  socket.onopen = () => {
    page.retryMs = kFirstRetryMs;
    $('remote-message').textContent = '';
    showState();
  };
  socket.onmessage = (event) => {
    let message;
    try {
      message = JSON.parse(event.data);
    } catch (error) {
      return;
    }
    if (message.type === 'state') {
      page.state = message;
      page.stateAt = performance.now();
      showState();
    } else if (message.type === 'error') {
      $('remote-message').textContent = message.error;
    }
  };
  socket.onclose = (event) => {
    if (page.socket !== socket) return;
    page.socket = null;
    showState();
    if (event.code === 1008) {
      forgetDevice('This device is no longer paired: enter the passcode the editor shows now.');
      return;
    }
    scheduleReconnect();
  };
}

function send(command) {
  // Sent now or not at all: a command kept for later could arrive after the moment it was meant
  // for, or twice.
  if (!live()) {
    $('remote-message').textContent = 'Not connected: nothing was sent.';
    return;
  }
  page.socket.send(JSON.stringify({command}));
}

async function pair(event) {
  event.preventDefault();
  const passcode = $('passcode').value.trim();
  $('pair-message').textContent = '';
  let reply;
  let body = {};
  try {
    reply = await fetch('/api/pair', {
      method: 'POST',
      headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({passcode}),
      cache: 'no-store',
    });
    body = await reply.json();
  } catch (error) {
    $('pair-message').textContent = 'Not connected: the editor did not answer.';
    return;
  }
  if (reply.ok && typeof body.token === 'string') {
    page.token = body.token;
    localStorage.setItem(kTokenKey, page.token);
    $('passcode').value = '';
    showRemote();
    connect();
    return;
  }
  $('pair-message').textContent = body.error || 'Pairing failed.';
  $('passcode').select();
}

function reconnectNow() {
  if (page.token && page.socket === null) {
    page.retryMs = kFirstRetryMs;
    connect();
  }
}

function start() {
  $('pair-form').addEventListener('submit', pair);
  for (const key of document.querySelectorAll('.key')) {
    key.addEventListener('click', () => send(key.dataset.command));
  }
  // A phone waking up or back on the network should not wait out the backoff.
  window.addEventListener('online', reconnectNow);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') reconnectNow();
  });
  setInterval(showTimes, 1000);
  showState();
  if (page.token) {
    showRemote();
    connect();
  } else {
    showPairing('');
  }
}

start();
