#!/usr/bin/env python3
"""The phone page in a real browser: headless Chromium at 360x640 pairs with the real editor on a
private X display and steers the full-screen presentation the editor started, through Esc and the
next Start. Run by CTest under scripts/with-display.sh, with LUMACUE_EXECUTABLE set."""

import functools
import glob
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.select import Select

# Generous bounds for a loaded machine; they only stop a broken run from hanging.
PATIENCE = 60
PHONE = (360, 640)


def wait_until(condition, what, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while True:
        try:
            value = condition()
        except (OSError, ValueError, WebDriverException):
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('gave up waiting: ' + what)
        time.sleep(0.1)


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def visible_windows(pattern):
    return run('xdotool', 'search', '--onlyvisible', '--name', pattern).split()


def read_text(path):
    with open(path) as file:
        return file.read()


def screen_picture(folder):
    path = os.path.join(folder, 'screen.rgb')
    subprocess.run(['import', '-window', 'root', '-depth', '8', 'rgb:' + path], check=True)
    with open(path, 'rb') as picture:
        return picture.read()


def picture_moves(folder):
    before = screen_picture(folder)
    time.sleep(0.4)
    return before != screen_picture(folder)


def picture_stands(folder):
    before = screen_picture(folder)
    time.sleep(0.4)
    return before == screen_picture(folder)


# A site of someone else's, open in the same browser: served from another port on this computer.
FOREIGN_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Someone else's page</title></head><body><script>
window.results = {fetches: 0, phone: 'pending', channel: 'pending'};
async function lockAndSteer(pairUrl, wrong, sockets) {
  for (let i = 0; i < 6; i++) {
    try {
      await fetch(pairUrl, {method: 'POST', mode: 'no-cors',
                            headers: {'Content-Type': 'text/plain'},
                            body: JSON.stringify({passcode: wrong})});
    } catch (error) {}
    results.fetches++;
  }
  for (const [name, url] of Object.entries(sockets)) {
    const socket = new WebSocket(url);
    socket.onopen = () => { socket.send(JSON.stringify({command: 'pause'})); };
    socket.onmessage = () => { results[name] = 'steers'; };
    socket.onclose = () => { if (results[name] === 'pending') results[name] = 'refused'; };
  }
}
</script></body></html>
"""


def serve_foreign_page(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'index.html'), 'w') as page:
        page.write(FOREIGN_PAGE)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# Records what the page sends, for the test to read.
RECORD_SENT = """
window.sentCommands = [];
const send = WebSocket.prototype.send;
WebSocket.prototype.send = function (data) {
  window.sentCommands.push(JSON.parse(data).command);
  return send.call(this, data);
};
"""

# Two presses 50 ms apart, as two phones (or one thumb twice) do.
# Both presses in one task of the page, so no state from the presentation comes between them:
# what the page shows is the same for both, as for two phones pressing at once.
PRESS_TWICE = """
const button = document.getElementById(arguments[0]);
button.click();
button.click();
"""

MARKED_SCRIPT = ('0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[@$00FFFFFF  !]' +
                 '\r\n'.join('[%s] %s' % (slug, ' '.join(['Words of %s.' % slug] * 40))
                              for slug in ('Intro', 'Weather', 'Sport')) +
                 '[!SECTIONEND@]\r\n')


class RemotePageInABrowser(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='lumacue-remote-')
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.runtime = os.path.join(self.folder, 'runtime')
        os.mkdir(self.runtime, 0o700)
        self.port = free_port()
        settings = os.path.join(self.folder, 'config', 'Lumacue Pro')
        os.makedirs(settings)
        with open(os.path.join(settings, 'Lumacue Pro.conf'), 'w') as conf:
            conf.write('[remote]\nenabled=true\nport=%d\naddress=127.0.0.1\n' % self.port)
        self.passcode_file = os.path.join(self.folder, 'passcode')
        environment = dict(os.environ,
                           XDG_CONFIG_HOME=os.path.join(self.folder, 'config'),
                           XDG_DATA_HOME=os.path.join(self.folder, 'data'),
                           XDG_RUNTIME_DIR=self.runtime,
                           LUMACUE_REMOTE_PASSCODE_FILE=self.passcode_file)
        # A group of its own, so that the presentations it starts end with it.
        self.editor = subprocess.Popen([os.environ['LUMACUE_EXECUTABLE']], env=environment,
                                       start_new_session=True)
        self.addCleanup(self.end_editor)
        self.browser = self.open_browser()
        self.addCleanup(self.browser.quit)

    def end_editor(self):
        try:
            os.killpg(self.editor.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.editor.wait()

    def open_browser(self):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which('chromium')
        for argument in ('--headless=new', '--no-sandbox', '--disable-gpu',
                         '--disable-dev-shm-usage', '--window-size=%d,%d' % PHONE,
                         '--user-data-dir=' + os.path.join(self.folder, 'chromium')):
            options.add_argument(argument)
        browser = webdriver.Chrome(service=Service(shutil.which('chromedriver')),
                                   options=options)
        # The page's own area, what a phone of that size shows.
        browser.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': PHONE[0], 'height': PHONE[1], 'deviceScaleFactor': 1, 'mobile': True})
        return browser

    # The presentation's own channel, from its announcement.
    def announcement(self):
        for path in glob.glob(os.path.join(self.runtime, 'lumacue', 'presentation-*.json')):
            with open(path) as file:
                return json.load(file)
        return None

    def state(self, announcement):
        request = urllib.request.Request(announcement['url'] + '/api/state', headers={
            'Authorization': 'Bearer ' + announcement['token']})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.load(reply)

    def command(self, announcement, command):
        request = urllib.request.Request(
            announcement['url'] + '/api/command', data=json.dumps(command).encode(),
            headers={'Authorization': 'Bearer ' + announcement['token'],
                     'Content-Type': 'application/json'})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.load(reply)

    def start_presentation(self, earlier_pid):
        editor = wait_until(lambda: visible_windows('^Lumacue Pro$'), 'the editor window')[0]

        def started():
            announcement = self.announcement()
            if announcement and announcement['pid'] != earlier_pid:
                return announcement
            # Start stays disabled for a moment after the last one: press it again.
            run('xdotool', 'windowfocus', '--sync', editor)
            run('xdotool', 'key', 'ctrl+Return')
            time.sleep(1)
            return None

        announcement = wait_until(started, 'a presentation started from the editor')
        # Slow enough that the sample text stays on the screen for minutes, however loaded the
        # machine: a script scrolled to its end stands still.
        self.command(announcement, {'command': 'speed', 'pxPerSecond': 40})
        return announcement

    def element(self, name):
        return self.browser.find_element(By.ID, name)

    def text(self, name):
        return self.element(name).text

    def press(self, name):
        self.element(name).click()

    def pair(self, passcode):
        # Typed as the editor's Remote window shows it, in two groups.
        typed = passcode[:3] + ' ' + passcode[3:]
        field = self.element('passcode')
        field.clear()
        field.send_keys(typed)
        self.assertEqual(field.get_attribute('value'), typed)
        self.press('pair')

    def phone_pairing(self, passcode):
        request = urllib.request.Request(
            'http://127.0.0.1:%d/api/pair' % self.port,
            data=json.dumps({'passcode': passcode}).encode(),
            headers={'Content-Type': 'application/json'})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.load(reply)['token']

    def sent(self):
        return self.browser.execute_script('return window.sentCommands')

    def check_control(self, name):
        control = self.element(name)
        self.assertTrue(control.is_displayed(), name)
        self.assertTrue(control.get_attribute('aria-label') or control.text, name)
        self.assertGreaterEqual(control.rect['height'], 48, name)
        self.assertGreaterEqual(control.rect['width'], 48, name)
        self.assertGreaterEqual(control.rect['x'], 0, name)
        self.assertLessEqual(control.rect['x'] + control.rect['width'], PHONE[0], name)
        self.assertGreaterEqual(control.rect['y'], 0, name)
        self.assertLessEqual(control.rect['y'] + control.rect['height'], PHONE[1], name)

    def test_a_phone_pairs_once_and_steers_presentation_after_presentation(self):
        page = 'http://127.0.0.1:%d/' % self.port
        passcode = wait_until(lambda: read_text(self.passcode_file).strip(),
                              'the passcode from the editor')
        self.assertRegex(passcode, r'^[0-9]{6}$')
        self.assertEqual(os.stat(self.passcode_file).st_mode & 0o777, 0o600)
        wrong = '%06d' % ((int(passcode) + 1) % 1000000)

        announcement = self.start_presentation(None)
        wait_until(lambda: picture_moves(self.folder), 'the presentation scrolling')
        # The presentation's process serves no phones of its own: the passcode stays.
        self.assertEqual(read_text(self.passcode_file).strip(), passcode)

        # Another site in the same browser, with a phone's token and the channel's that leaked:
        # it can neither lock pairing nor steer.
        leaked = self.phone_pairing(passcode)
        foreign = serve_foreign_page(os.path.join(self.folder, 'foreign'))
        self.addCleanup(foreign.shutdown)
        self.browser.get('http://127.0.0.1:%d/' % foreign.server_address[1])
        self.browser.execute_script('lockAndSteer(arguments[0], arguments[1], arguments[2])',
                                    page + 'api/pair', wrong, {
                                        'phone': 'ws://127.0.0.1:%d/api/events?token=%s' % (
                                            self.port, leaked),
                                        'channel': announcement['url'].replace('http', 'ws') +
                                        '/api/events?token=' + announcement['token']})
        results = wait_until(lambda: (lambda r: r if 'pending' not in r.values() else None)(
            self.browser.execute_script('return window.results')), 'the foreign page done')
        self.assertEqual(results, {'fetches': 6, 'phone': 'refused', 'channel': 'refused'})
        self.assertFalse(self.state(announcement)['paused'])

        # Pairing: a wrong passcode is refused, the right one gives the controls.
        self.browser.get(page)
        self.assertTrue(self.element('pairing').is_displayed())
        self.assertFalse(self.element('remote').is_displayed())
        self.pair(wrong)
        wait_until(lambda: 'not the passcode' in self.text('pair-message'), 'a wrong passcode note')
        self.pair(passcode)
        wait_until(lambda: self.element('remote').is_displayed(), 'the controls after pairing')
        wait_until(lambda: self.text('status') == 'Running', 'the page showing the presentation')

        # The phone-sized page shows every control whole, big enough for a thumb: the marker
        # buttons and list among them.
        self.assertEqual(self.browser.execute_script('return [innerWidth, innerHeight]'),
                         list(PHONE))
        keys = self.browser.find_elements(By.CSS_SELECTOR, '.key')
        self.assertTrue({'previous-marker', 'next-marker', 'markers', 'start'} <=
                        {key.get_attribute('id') for key in keys})
        for key in keys:
            with self.subTest(key=key.get_attribute('id')):
                self.check_control(key.get_attribute('id'))
        self.assertTrue(self.element('marker').is_displayed())
        # The words from the reading line on get two lines.
        lines = self.browser.execute_script(
            'const words = document.getElementById("words");'
            'return words.clientHeight / parseFloat(getComputedStyle(words).lineHeight);')
        self.assertGreaterEqual(lines, 2)
        shot = os.path.join(self.folder, 'page.png')
        self.assertTrue(self.browser.save_screenshot(shot))
        size, colours = run('identify', '-format', '%wx%h %k', shot).split()
        self.assertEqual(size, '%dx%d' % PHONE)
        self.assertGreater(int(colours), 16, 'the screenshot is blank')

        # Two presses of Play or Blank in quick succession: the page says what it shows should
        # happen, so both mean the same and the last one wins.
        self.browser.execute_script(RECORD_SENT)
        self.browser.execute_script(PRESS_TWICE, 'toggle')
        wait_until(lambda: len(self.sent()) == 2, 'two presses sent')
        self.assertEqual(self.sent(), ['pause', 'pause'])
        wait_until(lambda: self.text('toggle') == 'Play', 'the page showing the pause')
        self.assertTrue(self.state(announcement)['paused'])
        self.browser.execute_script(PRESS_TWICE, 'blank')
        wait_until(lambda: len(self.sent()) == 4, 'two more presses sent')
        self.assertEqual(self.sent()[2:], ['blank', 'blank'])
        wait_until(lambda: self.text('blank') == 'Show', 'the page showing the blank screen')
        self.assertTrue(self.state(announcement)['blank'])
        self.press('blank')
        wait_until(lambda: not self.state(announcement)['blank'], 'unblank from the phone')
        self.assertEqual(self.sent()[-1], 'unblank')
        self.press('toggle')
        wait_until(lambda: not self.state(announcement)['paused'], 'resume from the phone')
        self.assertEqual(self.sent()[-1], 'resume')

        # Markers: the current one, the next and previous ones, and any from the list.
        script = os.path.join(self.folder, 'marked.tpt')
        with open(script, 'w', newline='') as file:
            file.write(MARKED_SCRIPT)
        self.command(announcement, {'command': 'loadScript', 'path': script})
        self.command(announcement, {'command': 'pause'})
        wait_until(lambda: len(Select(self.element('markers')).options) == 4, 'the marker list')
        Select(self.element('markers')).select_by_value('Sport')
        wait_until(lambda: self.state(announcement)['marker'] == 'Sport', 'a jump from the list')
        wait_until(lambda: self.text('marker') == 'Sport', 'the page showing the marker')
        self.press('previous-marker')
        wait_until(lambda: self.state(announcement)['marker'] == 'Weather', 'the previous marker')
        self.press('next-marker')
        wait_until(lambda: self.state(announcement)['marker'] == 'Sport', 'the next marker')

        # To start asks first: Cancel leaves the place, Yes goes to the start.
        self.press('start')
        wait_until(lambda: self.element('confirm-start').is_displayed(), 'the question')
        for choice in ('confirm-start-yes', 'confirm-start-cancel'):
            self.check_control(choice)
        self.press('confirm-start-cancel')
        wait_until(lambda: not self.element('confirm-start').is_displayed(), 'the question gone')
        self.assertNotIn('toStart', self.sent())
        self.assertEqual(self.state(announcement)['marker'], 'Sport')
        self.press('start')
        wait_until(lambda: self.element('confirm-start').is_displayed(), 'the question again')
        self.press('confirm-start-yes')
        wait_until(lambda: self.state(announcement)['position'] == 0, 'the jump to the start')
        self.command(announcement, {'command': 'resume'})
        # The page sends what it shows should happen: press once it shows the text running.
        wait_until(lambda: self.text('toggle') == 'Pause', 'the page showing the text running')

        # Play/pause: the presentation's state and picture follow.
        self.press('toggle')
        wait_until(lambda: self.state(announcement)['paused'], 'pause from the phone')
        wait_until(lambda: self.text('toggle') == 'Play', 'the page showing the pause')
        wait_until(lambda: picture_stands(self.folder), 'the picture standing still')
        self.press('toggle')
        wait_until(lambda: not self.state(announcement)['paused'], 'resume from the phone')
        wait_until(lambda: picture_moves(self.folder), 'the picture moving again')

        # Faster: a higher speed in the presentation, and on the page.
        speed = self.state(announcement)['speed']
        self.press('faster')
        wait_until(lambda: self.state(announcement)['speed'] > speed, 'a faster presentation')
        faster = self.state(announcement)['speed']
        wait_until(lambda: self.text('speed').startswith('%d px/s' % round(faster)),
                   'the page showing the new speed')
        wait_until(lambda: self.text('elapsed') not in ('', '–', '0:00'), 'the elapsed time')
        wait_until(lambda: self.text('words').strip(), 'the words at the reading line')

        # Five wrong passcodes from another device lock pairing: then the right one is refused
        # too, while the paired phone goes on steering.
        self.browser.switch_to.new_window('tab')
        self.browser.get(page)
        token = self.browser.execute_script(
            'const t = localStorage.getItem("lumacue.remote.token");'
            'localStorage.clear(); return t;')
        self.assertRegex(token, r'^[0-9a-f]{64}$')
        self.browser.refresh()
        for attempt in range(5):
            self.pair(wrong)
            wait_until(lambda: self.text('pair-message'), 'the answer to a wrong passcode')
            if attempt < 4:
                self.browser.execute_script(
                    'document.getElementById("pair-message").textContent = ""')
        wait_until(lambda: 'locked' in self.text('pair-message'), 'the lock note')
        self.browser.execute_script('document.getElementById("pair-message").textContent = ""')
        self.pair(passcode)
        wait_until(lambda: 'locked' in self.text('pair-message'), 'the right passcode refused')
        self.assertFalse(self.element('remote').is_displayed())
        self.browser.execute_script('localStorage.setItem("lumacue.remote.token", arguments[0])',
                                    token)
        self.browser.close()
        self.browser.switch_to.window(self.browser.window_handles[0])
        self.press('toggle')
        wait_until(lambda: self.state(announcement)['paused'], 'pause while pairing is locked')

        # Esc ends the presentation; the page stays paired and steers the next one.
        presentation = wait_until(lambda: visible_windows('^Lumacue Pro Presentation$'),
                                  'the presentation window')[0]
        run('xdotool', 'windowfocus', '--sync', presentation)
        run('xdotool', 'key', 'Escape')
        wait_until(lambda: self.announcement() is None, 'the presentation ending on Esc')
        wait_until(lambda: self.text('status') == 'No presentation', 'the page seeing it end')
        self.assertFalse(self.element('toggle').is_enabled())

        announcement = self.start_presentation(announcement['pid'])
        wait_until(lambda: self.text('status') == 'Running', 'the page seeing the new one')
        self.press('toggle')
        wait_until(lambda: self.state(announcement)['paused'], 'pause of the new presentation')
        # A page opened again keeps its pairing.
        self.browser.refresh()
        wait_until(lambda: self.text('status') == 'Paused', 'the reopened page, still paired')
        self.assertFalse(self.element('pairing').is_displayed())
        self.press('toggle')
        wait_until(lambda: not self.state(announcement)['paused'], 'resume from the reopened page')
        wait_until(lambda: picture_moves(self.folder), 'the new presentation moving')

        # A phone that prefers German gets the page in German, from the program's translation.
        user_agent = self.browser.execute_script('return navigator.userAgent')
        self.browser.execute_cdp_cmd('Emulation.setUserAgentOverride', {
            'userAgent': user_agent, 'acceptLanguage': 'de-DE,de;q=0.9'})
        self.browser.refresh()
        wait_until(lambda: self.text('status') == 'Läuft', 'the German page')
        self.assertEqual(self.browser.execute_script('return document.documentElement.lang'), 'de')
        self.assertEqual(self.text('toggle'), 'Pause')
        self.assertEqual(self.text('start'), 'Zum Anfang')

        # The editor gone, the page says so plainly and its buttons are off.
        self.end_editor()
        wait_until(lambda: self.text('status') == 'Nicht verbunden', 'the page seeing the editor go')
        self.assertFalse(self.element('toggle').is_enabled())


if __name__ == '__main__':
    unittest.main()
