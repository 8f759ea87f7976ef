#!/usr/bin/env python3
"""The phone page in a real browser: headless Chromium at 360x640 pairs with the real editor on a
private X display and steers the full-screen presentation the editor started, through Esc and the
next Start. Run by CTest under scripts/with-display.sh, with LUMACUE_EXECUTABLE set."""

import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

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
            run('xdotool', 'key', '--clearmodifiers', 'ctrl+Return')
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
        field = self.element('passcode')
        field.clear()
        field.send_keys(passcode)
        self.press('pair')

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

        # Pairing: a wrong passcode is refused, the right one gives the controls.
        self.browser.get(page)
        self.assertTrue(self.element('pairing').is_displayed())
        self.assertFalse(self.element('remote').is_displayed())
        self.pair(wrong)
        wait_until(lambda: 'not the passcode' in self.text('pair-message'), 'a wrong passcode note')
        self.pair(passcode)
        wait_until(lambda: self.element('remote').is_displayed(), 'the controls after pairing')
        wait_until(lambda: self.text('status') == 'Running', 'the page showing the presentation')

        # The phone-sized page shows every control whole, big enough for a thumb.
        self.assertEqual(self.browser.execute_script('return [innerWidth, innerHeight]'),
                         list(PHONE))
        for key in self.browser.find_elements(By.CSS_SELECTOR, '.key'):
            with self.subTest(key=key.get_attribute('id')):
                self.assertTrue(key.get_attribute('aria-label'))
                self.assertGreaterEqual(key.rect['height'], 48)
                self.assertGreaterEqual(key.rect['x'], 0)
                self.assertLessEqual(key.rect['x'] + key.rect['width'], PHONE[0])
                self.assertLessEqual(key.rect['y'] + key.rect['height'], PHONE[1])
        shot = os.path.join(self.folder, 'page.png')
        self.assertTrue(self.browser.save_screenshot(shot))
        size, colours = run('identify', '-format', '%wx%h %k', shot).split()
        self.assertEqual(size, '%dx%d' % PHONE)
        self.assertGreater(int(colours), 16, 'the screenshot is blank')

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
        # A pace the presentation keeps to comes first.
        self.command(announcement, {'command': 'wordsPerMinute', 'wpm': 20})
        wait_until(lambda: self.text('speed').startswith('20 wpm · '), 'the page showing the pace')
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

        # The editor gone, the page says so plainly and its buttons are off.
        self.end_editor()
        wait_until(lambda: self.text('status') == 'Not connected', 'the page seeing the editor go')
        self.assertFalse(self.element('toggle').is_enabled())


if __name__ == '__main__':
    unittest.main()
