// The phone page: pairs once, then keeps one WebSocket to the editor that started the
// presentation. Commands go out only on a live socket and are never kept for later: after a
// reconnect nothing is sent again. The page shows the state the editor sends, nothing more, and
// what it sends says what should happen ("pause", "resume"), never "switch over": two phones
// pressing Play at once both mean "run", and the last press wins.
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
  texts: {},
};

const $ = (id) => document.getElementById(id);

// The page's texts in the language the editor chose for this phone; English as written here.
function t(text, ...values) {
  let said = page.texts[text] || text;
  values.forEach((value, i) => { said = said.split('%' + (i + 1)).join(String(value)); });
  return said;
}

function speakLanguage() {
  try {
    page.texts = JSON.parse($('texts').textContent) || {};
  } catch (error) {
    page.texts = {};
  }
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = t(element.dataset.text);
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', t(element.dataset.label));
  }
}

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

// The list of markers, rebuilt only when the script's markers change, so that a list a finger
// has open is not pulled away at every state.
function showMarkers(markers, current) {
  const list = $('markers');
  const wanted = JSON.stringify(markers);
  if (list.dataset.markers !== wanted) {
    list.dataset.markers = wanted;
    while (list.options.length > 1) list.remove(1);
    for (const slug of markers) list.add(new Option(slug, slug));
  }
  list.value = '';
  $('marker').textContent = current || t('none');
  const none = markers.length === 0;
  list.disabled = list.disabled || none;
  $('previous-marker').disabled = $('previous-marker').disabled || none;
  $('next-marker').disabled = $('next-marker').disabled || none;
}

function showState() {
  const state = page.state;
  const on = presenting();
  for (const key of document.querySelectorAll('.key')) key.disabled = !on;
  if (!live()) {
    setStatus(t('Not connected'), 'offline');
  } else if (!on) {
    setStatus(t('No presentation'), 'idle');
  } else {
    let status = state.paused ? t('Paused') : t('Running');
    // Voice follow that lost its microphone holds the text: the operator learns why here.
    const voice = state.voice;
    if (voice && voice.on && voice.status === 'unavailable') {
      status += ' · ' + t('Voice follow unavailable');
      if (voice.problem) status += ': ' + voice.problem;
    }
    setStatus(status, 'live');
  }
  const toggle = $('toggle');
  const paused = on ? state.paused : true;
  toggle.textContent = paused ? t('Play') : t('Pause');
  toggle.setAttribute('aria-label', paused ? t('Play') : t('Pause'));
  toggle.dataset.paused = String(paused);
  const blank = $('blank');
  const blanked = on && state.blank;
  blank.textContent = blanked ? t('Show') : t('Blank');
  blank.setAttribute('aria-label', blanked ? t('Show the text again') : t('Blank the screen'));
  blank.setAttribute('aria-pressed', String(blanked));
  let speed = '–';
  if (on) {
    speed = t('%1 px/s', Math.round(state.speed));
    if (state.pace != null) {
      speed = t('%1 wpm', Math.round(state.pace)) + ' · ' + speed;
    } else if (state.wordsPerMinute !== null) {
      speed += ' · ' + t('%1 wpm', Math.round(state.wordsPerMinute));
    }
  }
  $('speed').textContent = speed;
  $('words').textContent = on && state.readingWords ? state.readingWords : '\u00a0';
  showMarkers(on && Array.isArray(state.markers) ? state.markers : [], on ? state.marker : null);
  if (!on && $('confirm-start').open) $('confirm-start').close();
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
  const socket = new WebSocket(scheme + location.host + '/api/events?token=' +
                               encodeURIComponent(page.token) + '&lang=' +
                               encodeURIComponent(document.documentElement.lang));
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
      forgetDevice(
          t('This device is no longer paired: enter the passcode the editor shows now.'));
      return;
    }
    scheduleReconnect();
  };
}

function send(command, details) {
  // Sent now or not at all: a command kept for later could arrive after the moment it was meant
  // for, or twice.
  if (!live()) {
    $('remote-message').textContent = t('Not connected: nothing was sent.');
    return;
  }
  page.socket.send(JSON.stringify(Object.assign({command}, details || {})));
}

// Play and Blank say what should happen from what the page shows.
function pressPlay() {
  send($('toggle').dataset.paused === 'true' ? 'resume' : 'pause');
}

function pressBlank() {
  send($('blank').getAttribute('aria-pressed') === 'true' ? 'unblank' : 'blank');
}

function askToStart() {
  if (!presenting()) return;
  $('confirm-start').showModal();
  $('confirm-start-cancel').focus();
}

function answerToStart(yes) {
  $('confirm-start').close();
  if (yes) send('toStart');
}

function paired(reply, body) {
  if (reply.ok && typeof body.token === 'string') {
    page.token = body.token;
    localStorage.setItem(kTokenKey, page.token);
    $('passcode').value = '';
    showRemote();
    connect();
    return;
  }
  $('pair-message').textContent = body.error || t('Pairing failed.');
  $('passcode').select();
}

function pair(event) {
  event.preventDefault();
  // The editor shows the passcode in two groups: blanks are no part of it.
  const passcode = $('passcode').value.replace(/\s+/g, '');
  $('pair-message').textContent = '';
  fetch('/api/pair', {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify({passcode}),
    cache: 'no-store',
  }).then((reply) => reply.json().then((body) => paired(reply, body))).catch(() => {
    $('pair-message').textContent = t('Not connected: the editor did not answer.');
  });
}

function reconnectNow() {
  if (page.token && page.socket === null) {
    page.retryMs = kFirstRetryMs;
    connect();
  }
}

function start() {
  speakLanguage();
  $('pair-form').addEventListener('submit', pair);
  for (const key of document.querySelectorAll('button.key[data-command]')) {
    key.addEventListener('click', () => send(key.dataset.command));
  }
  $('toggle').addEventListener('click', pressPlay);
  $('blank').addEventListener('click', pressBlank);
  $('start').addEventListener('click', askToStart);
  $('confirm-start-yes').addEventListener('click', () => answerToStart(true));
  $('confirm-start-cancel').addEventListener('click', () => answerToStart(false));
  $('markers').addEventListener('change', () => {
    const slug = $('markers').value;
    $('markers').value = '';
    if (slug) send('goToMarker', {slug});
  });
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
