<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Desktop</name>
    <message>
        <source>Cannot use the folder &quot;%1&quot; for the program&apos;s files, nor a private runtime folder.</source>
        <translation>Der Ordner „%1“ kann nicht für die Dateien des Programms verwendet werden, und es gibt auch keinen privaten Laufzeitordner.</translation>
    </message>
</context>
<context>
    <name>DocumentImport</name>
    <message>
        <source>Could not import %1: %2</source>
        <translation>%1 konnte nicht importiert werden: %2</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>The document is damaged or not of the kind its name says.</source>
        <translation>Das Dokument ist beschädigt oder nicht von der Art, die sein Name angibt.</translation>
    </message>
    <message>
        <source>The document is protected by a password. Save it without one in its program, then import it.</source>
        <translation>Das Dokument ist durch ein Passwort geschützt. Speichern Sie es in seinem Programm ohne Passwort und importieren Sie es dann.</translation>
    </message>
    <message>
        <source>The document holds more than %1 million characters of text, more than a script can hold.</source>
        <translation>Das Dokument enthält mehr als %1 Millionen Zeichen Text, mehr als ein Skript fassen kann.</translation>
    </message>
    <message>
        <source>The document&apos;s text unpacks to more than %1 MB: it is refused as a possible zip bomb.</source>
        <translation>Der Text des Dokuments entpackt sich zu mehr als %1 MB: Es wird als mögliche Zip-Bombe abgewiesen.</translation>
    </message>
    <message>
        <source>%1 is no document that can be imported.</source>
        <translation>%1 ist kein Dokument, das importiert werden kann.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The document is larger than %1 MB and is not read.</source>
        <translation>Das Dokument ist größer als %1 MB und wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The PDF has more than %1 pages, more than a script can hold.</source>
        <translation>Das PDF hat mehr als %1 Seiten, mehr als ein Skript fassen kann.</translation>
    </message>
    <message>
        <source>The document declares entities of its own, as no document of its kind does: it is refused as a possible attack.</source>
        <translation>Das Dokument deklariert eigene Entitäten, wie es kein Dokument seiner Art tut: Es wird als möglicher Angriff abgewiesen.</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>End Program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Cannot create file</source>
        <translation>Datei kann nicht angelegt werden:</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>Datei kann nicht geschrieben werden:</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>Datei kann nicht gelesen werden:</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden:</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder</source>
        <translation>Im Ordner kann keine Datei angelegt werden:</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Das ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot;. %3</source>
        <translation>%1 „%2“. %3</translation>
    </message>
</context>
<context>
    <name>FindReplaceDialog</name>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Ganze Wörter</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Rückwärts suchen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>Ersetzen durch:</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not found.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>1 replaced.</source>
        <translation>1 ersetzt.</translation>
    </message>
    <message>
        <source>%1 replaced.</source>
        <translation>%1 ersetzt.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>&lt;!DOCTYPE html&gt;
&lt;html lang=&quot;en&quot;&gt;
&lt;head&gt;
&lt;meta charset=&quot;utf-8&quot;&gt;
&lt;title&gt;Lumacue Pro help&lt;/title&gt;
&lt;style&gt;
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.5; }
h1 { color: navy; }
kbd { border: 1px solid #888; border-radius: 3px; padding: 0 0.3em; }
&lt;/style&gt;
&lt;/head&gt;
&lt;body&gt;
&lt;h1&gt;Lumacue Pro&lt;/h1&gt;
&lt;p&gt;Lumacue Pro is a teleprompter: write your script in the editor, choose how it should look,
and start a full-screen presentation that scrolls it for the speaker.&lt;/p&gt;

&lt;h2&gt;Writing the script&lt;/h2&gt;
&lt;p&gt;Type or paste the text into the Text box. Select words and give them a colour, bold or
italic with the toolbar above the text; these are kept in the script file. Other formatting
(underline, fonts, sizes) is not kept.&lt;/p&gt;
&lt;p&gt;&lt;em&gt;Font and Colors&lt;/em&gt; sets the presentation&apos;s background, its default text colour and its
font size. In the editor a black background is shown dark grey and a navy one light blue, so
that the text stays readable while you edit. Choosing a font or back colour recolours the whole
text in the font colour.&lt;/p&gt;
&lt;p&gt;&lt;em&gt;Scroll Settings&lt;/em&gt; sets the initial speed, mirroring for a teleprompter glass, and the
left and right margins in pixels.&lt;/p&gt;

&lt;h2&gt;Files&lt;/h2&gt;
&lt;p&gt;&lt;em&gt;New&lt;/em&gt;, &lt;em&gt;Load&lt;/em&gt;, &lt;em&gt;Save&lt;/em&gt; and &lt;em&gt;Save as...&lt;/em&gt; manage script files with
the extension &lt;code&gt;.tpt&lt;/code&gt;. New and Load ask before discarding typed text that is not
saved.&lt;/p&gt;

&lt;h2&gt;Presenting&lt;/h2&gt;
&lt;p&gt;Press &lt;em&gt;Start &amp;gt;&lt;/em&gt; (or &lt;kbd&gt;Enter&lt;/kbd&gt;) to present the script as it stands in the
editor. The presentation fills the screen; the editor stays open behind it.&lt;/p&gt;
&lt;table&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;0&lt;/kbd&gt; &amp;hellip; &lt;kbd&gt;9&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;set the speed&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Space&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;pause and resume&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;U&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;scroll up&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;D&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;scroll down&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;stop and leave the presentation&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;&amp;uarr;&lt;/kbd&gt; / &lt;kbd&gt;&amp;darr;&lt;/kbd&gt;, &lt;kbd&gt;+&lt;/kbd&gt; / &lt;kbd&gt;-&lt;/kbd&gt;, mouse wheel&lt;/td&gt;
&lt;td&gt;faster / slower in fine steps of about 10%; the new speed shows briefly&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Page Down&lt;/kbd&gt; / &lt;kbd&gt;&amp;rarr;&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;move the text on by half a screen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Page Up&lt;/kbd&gt; / &lt;kbd&gt;&amp;larr;&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;move the text back by half a screen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Home&lt;/kbd&gt; / &lt;kbd&gt;End&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;jump to the start / the end of the script&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;B&lt;/kbd&gt; or &lt;kbd&gt;.&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;blank the screen / show it again (the scroll holds
while blank)&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;F5&lt;/kbd&gt;, left mouse button&lt;/td&gt;&lt;td&gt;pause and resume&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;]&lt;/kbd&gt; / &lt;kbd&gt;[&lt;/kbd&gt;, &lt;kbd&gt;Shift&lt;/kbd&gt;+&lt;kbd&gt;Page Down&lt;/kbd&gt; / &lt;kbd&gt;Page Up&lt;/kbd&gt;&lt;/td&gt;
&lt;td&gt;glide to the next / previous marker&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;g&lt;/kbd&gt;, a slug, &lt;kbd&gt;Enter&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;glide to that marker; nothing of it
shows (&lt;kbd&gt;Backspace&lt;/kbd&gt; on an empty slug, or 3 seconds without a key, cancel)&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;
&lt;p&gt;A &lt;em&gt;marker&lt;/em&gt; is a paragraph that starts with a slug in brackets, like
&lt;code&gt;[A12] Weather&lt;/code&gt;: 1 to 24 letters, digits, &lt;code&gt;-&lt;/code&gt; or &lt;code&gt;_&lt;/code&gt;.
&lt;kbd&gt;Ctrl&lt;/kbd&gt;+&lt;kbd&gt;M&lt;/kbd&gt; inserts one at the start of the paragraph you are in;
&lt;kbd&gt;Ctrl&lt;/kbd&gt;+&lt;kbd&gt;Shift&lt;/kbd&gt;+&lt;kbd&gt;M&lt;/kbd&gt; lists the markers and sets the script&apos;s target
duration.&lt;/p&gt;
&lt;p&gt;Letter keys work in both cases. Presentation clickers and foot pedals that send Page Up/Down,
arrows, B or F5 drive the prompt directly.&lt;/p&gt;
&lt;p&gt;&lt;kbd&gt;Ctrl&lt;/kbd&gt;+&lt;kbd&gt;,&lt;/kbd&gt; in the editor, or the context menu of the Start button, opens
&lt;em&gt;Presentation options&lt;/em&gt;: the screen the presentation opens on (a monitor under the glass,
say), an optional reading cue, a small triangle at the left edge that marks the reading
line, a countdown before the text moves, a clock with the time left in a corner, and how
marker slugs show (as typed, dimmed or hidden).&lt;/p&gt;
&lt;/body&gt;
&lt;/html&gt;
</source>
        <translation>&lt;!DOCTYPE html&gt;
&lt;html lang=&quot;de&quot;&gt;
&lt;head&gt;
&lt;meta charset=&quot;utf-8&quot;&gt;
&lt;title&gt;Hilfe zu Lumacue Pro&lt;/title&gt;
&lt;style&gt;
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.5; }
h1 { color: navy; }
kbd { border: 1px solid #888; border-radius: 3px; padding: 0 0.3em; }
&lt;/style&gt;
&lt;/head&gt;
&lt;body&gt;
&lt;h1&gt;Lumacue Pro&lt;/h1&gt;
&lt;p&gt;Lumacue Pro ist ein Teleprompter: Schreiben Sie Ihr Skript im Editor, legen Sie fest, wie es
aussehen soll, und starten Sie eine Vollbild-Präsentation, die es für den Sprecher rollt.&lt;/p&gt;

&lt;h2&gt;Das Skript schreiben&lt;/h2&gt;
&lt;p&gt;Tippen oder fügen Sie den Text in das Feld &lt;em&gt;Text&lt;/em&gt; ein. Markieren Sie Wörter und geben
Sie ihnen mit der Werkzeugleiste über dem Text eine Farbe, Fett- oder Kursivschrift; diese werden
in der Skriptdatei gespeichert. Andere Formatierungen (Unterstreichung, Schriftarten, Größen)
werden nicht gespeichert.&lt;/p&gt;
&lt;p&gt;&lt;em&gt;Font and Colors&lt;/em&gt; legt den Hintergrund der Präsentation, ihre Standard-Textfarbe und
ihre Schriftgröße fest. Im Editor wird ein schwarzer Hintergrund dunkelgrau und ein
marineblauer hellblau gezeigt, damit der Text beim Bearbeiten lesbar bleibt. Die Wahl einer
Schrift- oder Hintergrundfarbe färbt den ganzen Text in der Schriftfarbe.&lt;/p&gt;
&lt;p&gt;&lt;em&gt;Scroll Settings&lt;/em&gt; legt die Anfangsgeschwindigkeit, die Spiegelung für eine
Teleprompter-Scheibe und den linken und rechten Rand in Pixeln fest.&lt;/p&gt;

&lt;h2&gt;Dateien&lt;/h2&gt;
&lt;p&gt;&lt;em&gt;New&lt;/em&gt;, &lt;em&gt;Load&lt;/em&gt;, &lt;em&gt;Save&lt;/em&gt; und &lt;em&gt;Save as...&lt;/em&gt; verwalten Skriptdateien mit
der Endung &lt;code&gt;.tpt&lt;/code&gt;. New und Load fragen nach, bevor sie getippten Text verwerfen, der
nicht gespeichert ist.&lt;/p&gt;

&lt;h2&gt;Präsentieren&lt;/h2&gt;
&lt;p&gt;Drücken Sie &lt;em&gt;Start &amp;gt;&lt;/em&gt; (oder &lt;kbd&gt;Eingabe&lt;/kbd&gt;), um das Skript so zu präsentieren, wie
es im Editor steht. Die Präsentation füllt den Bildschirm; der Editor bleibt dahinter offen.&lt;/p&gt;
&lt;table&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;0&lt;/kbd&gt; &amp;hellip; &lt;kbd&gt;9&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;Geschwindigkeit wählen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Leertaste&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;anhalten und fortsetzen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;U&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;nach oben rollen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;D&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;nach unten rollen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;anhalten und die Präsentation verlassen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;&amp;uarr;&lt;/kbd&gt; / &lt;kbd&gt;&amp;darr;&lt;/kbd&gt;, &lt;kbd&gt;+&lt;/kbd&gt; / &lt;kbd&gt;-&lt;/kbd&gt;, Mausrad&lt;/td&gt;
&lt;td&gt;schneller / langsamer in feinen Schritten von etwa 10&amp;nbsp;%; die neue Geschwindigkeit wird
kurz angezeigt&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Bild ab&lt;/kbd&gt; / &lt;kbd&gt;&amp;rarr;&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;den Text um einen halben Bildschirm
weiterbewegen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Bild auf&lt;/kbd&gt; / &lt;kbd&gt;&amp;larr;&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;den Text um einen halben Bildschirm
zurückbewegen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;Pos1&lt;/kbd&gt; / &lt;kbd&gt;Ende&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;zum Anfang / zum Ende des Skripts springen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;B&lt;/kbd&gt; oder &lt;kbd&gt;.&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;den Bildschirm leeren / wieder zeigen (solange er
leer ist, steht der Text still)&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;F5&lt;/kbd&gt;, linke Maustaste&lt;/td&gt;&lt;td&gt;anhalten und fortsetzen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;]&lt;/kbd&gt; / &lt;kbd&gt;[&lt;/kbd&gt;, &lt;kbd&gt;Umschalt&lt;/kbd&gt;+&lt;kbd&gt;Bild ab&lt;/kbd&gt; / &lt;kbd&gt;Bild auf&lt;/kbd&gt;&lt;/td&gt;
&lt;td&gt;zur nächsten / vorigen Marke gleiten&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;kbd&gt;g&lt;/kbd&gt;, ein Kürzel, &lt;kbd&gt;Eingabe&lt;/kbd&gt;&lt;/td&gt;&lt;td&gt;zu dieser Marke gleiten; davon
ist nichts zu sehen (&lt;kbd&gt;Rücktaste&lt;/kbd&gt; bei leerem Kürzel oder 3 Sekunden ohne Taste brechen
ab)&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;
&lt;p&gt;Eine &lt;em&gt;Marke&lt;/em&gt; ist ein Absatz, der mit einem Kürzel in eckigen Klammern beginnt, etwa
&lt;code&gt;[A12] Wetter&lt;/code&gt;: 1 bis 24 Buchstaben, Ziffern, &lt;code&gt;-&lt;/code&gt; oder &lt;code&gt;_&lt;/code&gt;.
&lt;kbd&gt;Strg&lt;/kbd&gt;+&lt;kbd&gt;M&lt;/kbd&gt; setzt eine an den Anfang des Absatzes, in dem Sie stehen;
&lt;kbd&gt;Strg&lt;/kbd&gt;+&lt;kbd&gt;Umschalt&lt;/kbd&gt;+&lt;kbd&gt;M&lt;/kbd&gt; listet die Marken auf und legt die Zieldauer
des Skripts fest.&lt;/p&gt;
&lt;p&gt;Buchstabentasten wirken in Groß- und Kleinschreibung. Präsentations-Klicker und Fußpedale, die
Bild auf/ab, Pfeiltasten, B oder F5 senden, steuern den Prompter direkt.&lt;/p&gt;
&lt;p&gt;&lt;kbd&gt;Strg&lt;/kbd&gt;+&lt;kbd&gt;,&lt;/kbd&gt; im Editor oder das Kontextmenü des Start-Knopfs öffnet die
&lt;em&gt;Präsentationsoptionen&lt;/em&gt;: den Bildschirm, auf dem die Präsentation erscheint (etwa ein
Monitor unter der Scheibe), eine wahlweise Lesemarke, ein kleines Dreieck am linken Rand, das
die Lesezeile anzeigt, einen Countdown, bevor sich der Text bewegt, eine Uhr mit der
verbleibenden Zeit in einer Ecke und wie Kürzel von Marken erscheinen (wie getippt, gedimmt
oder verborgen).&lt;/p&gt;
&lt;/body&gt;
&lt;/html&gt;
</translation>
    </message>
</context>
<context>
    <name>KeepingNote</name>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>The unsaved text cannot be kept in %1: %2. Autosave tries again after every change; save the script to be safe.</source>
        <translation>Der ungespeicherte Text kann nicht in %1 aufbewahrt werden: %2. Das automatische Sichern versucht es nach jeder Änderung erneut; speichern Sie das Skript, um sicherzugehen.</translation>
    </message>
    <message>
        <source>The unsaved text is kept again.</source>
        <translation>Der ungespeicherte Text wird wieder aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>LiveEdits</name>
    <message>
        <source>Not sent: the presentation is not connected.</source>
        <translation>Nicht gesendet: Die Präsentation ist nicht verbunden.</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Nicht gesendet: %1</translation>
    </message>
    <message>
        <source>Sending...</source>
        <translation>Wird gesendet …</translation>
    </message>
    <message>
        <source>Sent.</source>
        <translation>Gesendet.</translation>
    </message>
</context>
<context>
    <name>MarkerPanel</name>
    <message>
        <source>About %1 to read at %2 words a minute</source>
        <translation>Etwa %1 Lesezeit bei %2 Wörtern pro Minute</translation>
    </message>
    <message>
        <source>: on the target of %1.</source>
        <translation>: genau die Zieldauer von %1.</translation>
    </message>
    <message>
        <source>: %1 over the target of %2.</source>
        <translation>: %1 über der Zieldauer von %2.</translation>
    </message>
    <message>
        <source>: %1 under the target of %2.</source>
        <translation>: %1 unter der Zieldauer von %2.</translation>
    </message>
    <message>
        <source>
%1 words a minute end on time.</source>
        <translation>
Mit %1 Wörtern pro Minute endet es pünktlich.</translation>
    </message>
    <message>
        <source>Markers and target time</source>
        <translation>Marken und Zieldauer</translation>
    </message>
    <message>
        <source>A paragraph that starts with a slug in brackets, like [A12], is a marker.</source>
        <translation>Ein Absatz, der mit einem Kürzel in eckigen Klammern beginnt, etwa [A12], ist eine Marke.</translation>
    </message>
    <message>
        <source>Insert marker</source>
        <translation>Marke einfügen</translation>
    </message>
    <message>
        <source>How long the script should take; 0:00:00 for none.</source>
        <translation>Wie lange das Skript dauern soll; 0:00:00 für keine Vorgabe.</translation>
    </message>
    <message>
        <source>Target duration:</source>
        <translation>Zieldauer:</translation>
    </message>
    <message>
        <source>Save the script to give it a target duration.</source>
        <translation>Speichern Sie das Skript, um ihm eine Zieldauer zu geben.</translation>
    </message>
    <message>
        <source>Could not save the target duration in %1.</source>
        <translation>Die Zieldauer konnte nicht in %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>MicrophoneLevel</name>
    <message>
        <source>Microphone level</source>
        <translation>Mikrofonpegel</translation>
    </message>
    <message>
        <source>No microphone was found, or no sound server is running.</source>
        <translation>Kein Mikrofon gefunden, oder kein Soundserver läuft.</translation>
    </message>
    <message>
        <source>The microphone &quot;%1&quot; cannot be opened.</source>
        <translation>Das Mikrofon „%1“ lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>What &quot;%1&quot; hears</source>
        <translation>Was „%1“ hört</translation>
    </message>
</context>
<context>
    <name>OperatorBar</name>
    <message>
        <source>%1 px/s</source>
        <translation>%1 px/s</translation>
    </message>
    <message>
        <source> · -- wpm</source>
        <translation> · -- Wörter/min</translation>
    </message>
    <message>
        <source> · %1 wpm</source>
        <translation> · %1 Wörter/min</translation>
    </message>
    <message>
        <source>Pace %1 wpm · %2 px/s</source>
        <translation>Lesetempo %1 Wörter/min · %2 px/s</translation>
    </message>
    <message>
        <source>on time</source>
        <translation>im Zeitplan</translation>
    </message>
    <message>
        <source>%1 behind</source>
        <translation>%1 im Verzug</translation>
    </message>
    <message>
        <source>%1 ahead</source>
        <translation>%1 voraus</translation>
    </message>
    <message>
        <source>Elapsed %1 · Remaining %2</source>
        <translation>Vergangen %1 · Verbleibend %2</translation>
    </message>
    <message>
        <source>Lumacue Pro - Operator</source>
        <translation>Regie</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause or resume the scroll</source>
        <translation>Den Lauf anhalten oder fortsetzen</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Scroll slower</source>
        <translation>Langsamer rollen</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Scroll faster</source>
        <translation>Schneller rollen</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>Change the scroll direction</source>
        <translation>Die Laufrichtung umkehren</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Hide or show the text</source>
        <translation>Den Text ausblenden oder zeigen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Jump back half a screen</source>
        <translation>Einen halben Bildschirm zurückspringen</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Jump on half a screen</source>
        <translation>Einen halben Bildschirm weiterspringen</translation>
    </message>
    <message>
        <source>End...</source>
        <translation>Beenden …</translation>
    </message>
    <message>
        <source>End the presentation; asks first</source>
        <translation>Die Präsentation beenden; fragt vorher</translation>
    </message>
    <message>
        <source>End the presentation</source>
        <translation>Die Präsentation beenden</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Send the script&apos;s edits to the presentation now</source>
        <translation>Die Änderungen am Skript jetzt an die Präsentation senden</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Voice follow off</source>
        <translation>Stimmverfolgung aus</translation>
    </message>
    <message>
        <source>Voice follow unavailable</source>
        <translation>Stimmverfolgung nicht verfügbar</translation>
    </message>
    <message>
        <source>listening — lost place</source>
        <translation>hört zu — Stelle verloren</translation>
    </message>
    <message>
        <source>following</source>
        <translation>folgt</translation>
    </message>
    <message>
        <source>listening</source>
        <translation>hört zu</translation>
    </message>
    <message>
        <source>not understood: %1</source>
        <translation>nicht verstanden: %1</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Let the text follow the reader&apos;s voice, or stop it</source>
        <translation>Den Text der Stimme des Sprechers folgen lassen, oder damit aufhören</translation>
    </message>
    <message>
        <source>Voice off</source>
        <translation>Stimme aus</translation>
    </message>
    <message>
        <source>No markers</source>
        <translation>Keine Marken</translation>
    </message>
    <message>
        <source>Marker: none yet</source>
        <translation>Marke: noch keine</translation>
    </message>
    <message>
        <source>Marker: %1</source>
        <translation>Marke: %1</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Go to the previous marker</source>
        <translation>Zur vorherigen Marke springen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Go to the next marker</source>
        <translation>Zur nächsten Marke springen</translation>
    </message>
    <message>
        <source>Go to any marker of the script</source>
        <translation>Zu einer beliebigen Marke des Skripts springen</translation>
    </message>
    <message>
        <source>End the presentation?</source>
        <translation>Die Präsentation beenden?</translation>
    </message>
    <message>
        <source>Keep presenting</source>
        <translation>Weiter präsentieren</translation>
    </message>
    <message>
        <source>End now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>Go to marker</source>
        <translation>Zu Marke springen</translation>
    </message>
</context>
<context>
    <name>OutputScreen</name>
    <message>
        <source>The screen &quot;%1&quot; is not connected; the presentation opens on the primary screen.</source>
        <translation>Der Bildschirm „%1“ ist nicht angeschlossen; die Präsentation öffnet sich auf dem Hauptbildschirm.</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; is not connected; the presentation opens on the primary screen (%2).</source>
        <translation>Der Bildschirm „%1“ ist nicht angeschlossen; die Präsentation öffnet sich auf dem Hauptbildschirm (%2).</translation>
    </message>
</context>
<context>
    <name>PresentationOptions</name>
    <message>
        <source>Could not save the presentation options in %1.</source>
        <translation>Die Präsentationsoptionen konnten nicht in %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>PresentationOptionsDialog</name>
    <message>
        <source>Primary screen</source>
        <translation>Hauptbildschirm</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>As typed</source>
        <translation>Wie getippt</translation>
    </message>
    <message>
        <source>Dimmed</source>
        <translation>Gedimmt</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Verborgen</translation>
    </message>
    <message>
        <source>Presentation options</source>
        <translation>Präsentationsoptionen</translation>
    </message>
    <message>
        <source>Show a reading cue at the left edge</source>
        <translation>Eine Lesemarke am linken Rand zeigen</translation>
    </message>
    <message>
        <source> % from the top</source>
        <translation> % von oben</translation>
    </message>
    <message>
        <source>Count down before the text moves</source>
        <translation>Herunterzählen, bevor sich der Text bewegt</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Output screen:</source>
        <translation>Ausgabebildschirm:</translation>
    </message>
    <message>
        <source>Reading cue height:</source>
        <translation>Höhe der Lesemarke:</translation>
    </message>
    <message>
        <source>Countdown:</source>
        <translation>Countdown:</translation>
    </message>
    <message>
        <source>Clock and time left:</source>
        <translation>Uhr und verbleibende Zeit:</translation>
    </message>
    <message>
        <source>Scroll at a reading pace</source>
        <translation>In einem Lesetempo scrollen</translation>
    </message>
    <message>
        <source>The presentation starts at this many words a minute for the script&apos;s layout on its screen, and the fine steps change it by 5%. The keys 0 to 9 keep their speeds.</source>
        <translation>Die Präsentation beginnt mit so vielen Wörtern pro Minute für das Layout des Skripts auf ihrem Bildschirm, und die feinen Schritte ändern das Tempo um 5 %. Die Tasten 0 bis 9 behalten ihre Geschwindigkeiten.</translation>
    </message>
    <message>
        <source> words a minute</source>
        <translation> Wörter pro Minute</translation>
    </message>
    <message>
        <source>Fit the pace to the script&apos;s target time</source>
        <translation>Tempo an die Zieldauer des Skripts anpassen</translation>
    </message>
    <message>
        <source>The target duration is set in Markers and target time.</source>
        <translation>Die Zieldauer wird unter „Marken und Zieldauer“ festgelegt.</translation>
    </message>
    <message>
        <source>Start with the first line at the reading line</source>
        <translation>Mit der ersten Zeile an der Leselinie beginnen</translation>
    </message>
    <message>
        <source>Reading pace:</source>
        <translation>Lesetempo:</translation>
    </message>
    <message>
        <source>Progress in the corner:</source>
        <translation>Fortschritt in der Ecke:</translation>
    </message>
    <message>
        <source>Progress bar</source>
        <translation>Fortschrittsbalken</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>Verbleibende Zeit</translation>
    </message>
    <message>
        <source>Marker slugs:</source>
        <translation>Kürzel der Marken:</translation>
    </message>
    <message>
        <source>&lt;b&gt;Keys during the presentation&lt;/b&gt;</source>
        <translation>&lt;b&gt;Tasten während der Präsentation&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Presentation options...</source>
        <translation>Präsentationsoptionen …</translation>
    </message>
    <message>
        <source>&lt;style&gt;td { padding-right: 12px; }&lt;/style&gt;&lt;table cellspacing=&apos;2&apos;&gt;&lt;tr&gt;&lt;td&gt;0 … 9&lt;/td&gt;&lt;td&gt;set the speed (1 to 1550 pixels per second)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Up / Down, + / -, wheel&lt;/td&gt;&lt;td&gt;faster / slower in fine steps&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Page Down / Right&lt;/td&gt;&lt;td&gt;half a screen on&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Page Up / Left&lt;/td&gt;&lt;td&gt;half a screen back&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Home / End&lt;/td&gt;&lt;td&gt;start / end of the script&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;B or .&lt;/td&gt;&lt;td&gt;blank the screen / show it again&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Space, F5, left button&lt;/td&gt;&lt;td&gt;pause / resume&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;U / D&lt;/td&gt;&lt;td&gt;scroll up / down&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;] / [, Shift+Page Down / Up&lt;/td&gt;&lt;td&gt;next / previous marker&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;g, a slug, Enter&lt;/td&gt;&lt;td&gt;go to that marker (Backspace or 3 s: cancel)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;V&lt;/td&gt;&lt;td&gt;voice follow on / off&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Esc&lt;/td&gt;&lt;td&gt;end the presentation&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;style&gt;td { padding-right: 12px; }&lt;/style&gt;&lt;table cellspacing=&apos;2&apos;&gt;&lt;tr&gt;&lt;td&gt;0 … 9&lt;/td&gt;&lt;td&gt;Geschwindigkeit wählen (1 bis 1550 Pixel pro Sekunde)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Auf / Ab, + / -, Mausrad&lt;/td&gt;&lt;td&gt;schneller / langsamer in feinen Schritten&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Bild ab / Rechts&lt;/td&gt;&lt;td&gt;einen halben Bildschirm weiter&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Bild auf / Links&lt;/td&gt;&lt;td&gt;einen halben Bildschirm zurück&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Pos1 / Ende&lt;/td&gt;&lt;td&gt;Anfang / Ende des Skripts&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;B oder .&lt;/td&gt;&lt;td&gt;den Bildschirm leeren / wieder zeigen&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Leertaste, F5, linke Maustaste&lt;/td&gt;&lt;td&gt;anhalten / fortsetzen&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;U / D&lt;/td&gt;&lt;td&gt;nach oben / unten rollen&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;] / [, Umschalt+Bild ab / auf&lt;/td&gt;&lt;td&gt;nächste / vorige Marke&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;g, ein Kürzel, Eingabe&lt;/td&gt;&lt;td&gt;zu dieser Marke gehen (Rücktaste oder 3 s: abbrechen)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;V&lt;/td&gt;&lt;td&gt;Stimmverfolgung ein / aus&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Esc&lt;/td&gt;&lt;td&gt;die Präsentation beenden&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>Default microphone</source>
        <translation>Standardmikrofon</translation>
    </message>
    <message>
        <source>Follow the reader&apos;s voice (English scripts)</source>
        <translation>Der Stimme des Sprechers folgen (englische Skripte)</translation>
    </message>
    <message>
        <source>The text moves as the presenter reads it aloud, holds when they pause, and finds them when they skip. Speech is recognised on this computer; nothing leaves it.</source>
        <translation>Der Text bewegt sich, während der Sprecher ihn vorliest, hält an, wenn er pausiert, und findet ihn wieder, wenn er etwas überspringt. Die Sprache wird auf diesem Computer erkannt; nichts verlässt ihn.</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Mikrofon:</translation>
    </message>
    <message>
        <source>Microphone level:</source>
        <translation>Mikrofonpegel:</translation>
    </message>
</context>
<context>
    <name>Presenter</name>
    <message>
        <source>Lumacue Pro: the margins %1 and %2 leave no room for text on a screen %3 pixels wide; presenting with %4 and %5.</source>
        <translation>Lumacue Pro: Die Ränder %1 und %2 lassen auf einem %3 Pixel breiten Bildschirm keinen Platz für Text; präsentiert wird mit %4 und %5.</translation>
    </message>
    <message>
        <source>Lumacue Pro: the script has no marker [%1].</source>
        <translation>Lumacue Pro: Das Skript hat keine Marke [%1].</translation>
    </message>
    <message>
        <source>Lumacue Pro: the presentation has no control channel: %1</source>
        <translation>Lumacue Pro: Die Präsentation hat keinen Steuerkanal: %1</translation>
    </message>
    <message>
        <source>Lumacue Pro: the script cannot be presented, the presentation goes on with the one it had: %1</source>
        <translation>Lumacue Pro: Das Skript kann nicht präsentiert werden, die Präsentation läuft mit dem bisherigen weiter: %1</translation>
    </message>
    <message>
        <source>The presentation needs an X display, and DISPLAY is not set.</source>
        <translation>Die Präsentation braucht eine X-Anzeige, und DISPLAY ist nicht gesetzt.</translation>
    </message>
    <message>
        <source>Lumacue Pro: the presentation stopped: %1</source>
        <translation>Lumacue Pro: Die Präsentation wurde angehalten: %1</translation>
    </message>
    <message>
        <source>Lumacue Pro: the connection to the X display broke; the presentation ended.</source>
        <translation>Lumacue Pro: Die Verbindung zur X-Anzeige ist abgebrochen; die Präsentation wurde beendet.</translation>
    </message>
    <message>
        <source>A presentation is being read from the screen</source>
        <translation>Vom Bildschirm wird eine Präsentation abgelesen</translation>
    </message>
    <message>
        <source>%1  %2 left</source>
        <translation>%1  noch %2</translation>
    </message>
    <message>
        <source>Speed %1 px/s</source>
        <translation>Tempo %1 px/s</translation>
    </message>
    <message>
        <source>Pace %1 wpm  (%2 px/s)</source>
        <translation>Lesetempo %1 Wörter/min  (%2 px/s)</translation>
    </message>
    <message>
        <source>  %1 wpm</source>
        <translation>  %1 Wörter/min</translation>
    </message>
</context>
<context>
    <name>ProgramSettings</name>
    <message>
        <source>lumacue: the settings file %1 is not a regular file; running with default settings that are not kept.</source>
        <translation>lumacue: Die Einstellungsdatei %1 ist keine reguläre Datei; das Programm läuft mit Standardeinstellungen, die nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>ReadingTime</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>1 word</source>
        <translation>1 Wort</translation>
    </message>
    <message>
        <source>%1 words</source>
        <translation>%1 Wörter</translation>
    </message>
    <message>
        <source>%1, about %2 to read at %3 words a minute</source>
        <translation>%1, etwa %2 Lesezeit bei %3 Wörtern pro Minute</translation>
    </message>
</context>
<context>
    <name>RecoveryBar</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>Unsaved text from %1 (%2) was kept</source>
        <translation>Ungespeicherter Text vom %1 (%2) wurde aufbewahrt</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
</context>
<context>
    <name>RecoveryFolder</name>
    <message>
        <source>the folder cannot be used</source>
        <translation>der Ordner kann nicht benutzt werden</translation>
    </message>
</context>
<context>
    <name>RemoteControl</name>
    <message>
        <source>Remote control...</source>
        <translation>Fernsteuerung …</translation>
    </message>
    <message>
        <source>Remote control could not listen on port %1: %2</source>
        <translation>Die Fernsteuerung kann nicht an Port %1 lauschen: %2</translation>
    </message>
    <message>
        <source>Remote control could not listen on port %1 of %2: %3</source>
        <translation>Die Fernsteuerung kann nicht an Port %1 von %2 lauschen: %3</translation>
    </message>
    <message>
        <source>Another program uses this port: pick another port in Presentation options (Ctrl+,).</source>
        <translation>Ein anderes Programm nutzt diesen Port: Wählen Sie in den Präsentationsoptionen (Strg+,) einen anderen Port.</translation>
    </message>
</context>
<context>
    <name>RemoteOptionsSection</name>
    <message>
        <source>Remote control from a phone</source>
        <translation>Fernsteuerung per Smartphone</translation>
    </message>
    <message>
        <source>The page&apos;s port; %1 unless you change it.</source>
        <translation>Der Port der Seite; %1, solange Sie ihn nicht ändern.</translation>
    </message>
    <message>
        <source>All networks</source>
        <translation>Alle Netzwerke</translation>
    </message>
    <message>
        <source>This computer only (127.0.0.1)</source>
        <translation>Nur dieser Computer (127.0.0.1)</translation>
    </message>
    <message>
        <source>%1 (not present)</source>
        <translation>%1 (nicht vorhanden)</translation>
    </message>
    <message>
        <source>Phones and tablets on the network open the page and pair with the passcode the Remote window shows. The page uses plain HTTP: see the README.</source>
        <translation>Smartphones und Tablets im Netzwerk öffnen die Seite und koppeln sich mit dem Code, den das Fernsteuerungsfenster zeigt. Die Seite nutzt unverschlüsseltes HTTP: siehe README.</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Listen on:</source>
        <translation>Erreichbar über:</translation>
    </message>
</context>
<context>
    <name>RemotePage</name>
    <message>
        <source>Lumacue Pro remote</source>
        <translation>Lumacue Pro Fernsteuerung</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>No presentation</source>
        <translation>Keine Präsentation</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Voice follow unavailable</source>
        <translation>Stimmverfolgung nicht verfügbar</translation>
    </message>
    <message>
        <source>Pair this device</source>
        <translation>Dieses Gerät koppeln</translation>
    </message>
    <message>
        <source>Passcode shown in the editor&apos;s Remote window</source>
        <translation>Code aus dem Fernsteuerungsfenster des Editors</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Koppeln</translation>
    </message>
    <message>
        <source>Steering</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Live view</source>
        <translation>Live-Ansicht</translation>
    </message>
    <message>
        <source>Elapsed</source>
        <translation>Vergangen</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Verbleibend</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Words at the reading line</source>
        <translation>Wörter an der Leselinie</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Back half a screen</source>
        <translation>Einen halben Bildschirm zurück</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>On half a screen</source>
        <translation>Einen halben Bildschirm weiter</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Blank the screen</source>
        <translation>Bildschirm dunkel schalten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Show the text again</source>
        <translation>Den Text wieder zeigen</translation>
    </message>
    <message>
        <source>◀ Marker</source>
        <translation>◀ Marke</translation>
    </message>
    <message>
        <source>Previous marker</source>
        <translation>Vorige Marke</translation>
    </message>
    <message>
        <source>Marker ▶</source>
        <translation>Marke ▶</translation>
    </message>
    <message>
        <source>Next marker</source>
        <translation>Nächste Marke</translation>
    </message>
    <message>
        <source>Go to a marker</source>
        <translation>Zu einer Marke springen</translation>
    </message>
    <message>
        <source>Go to a marker…</source>
        <translation>Zu einer Marke…</translation>
    </message>
    <message>
        <source>To start</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>To the start</source>
        <translation>Zum Anfang des Skripts</translation>
    </message>
    <message>
        <source>Go back to the start of the script?</source>
        <translation>Zurück zum Anfang des Skripts?</translation>
    </message>
    <message>
        <source>Yes, to the start</source>
        <translation>Ja, zum Anfang</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 px/s</source>
        <translation>%1 px/s</translation>
    </message>
    <message>
        <source>%1 wpm</source>
        <translation>%1 Wörter/min</translation>
    </message>
    <message>
        <source>Not connected: nothing was sent.</source>
        <translation>Nicht verbunden: Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>This device is no longer paired: enter the passcode the editor shows now.</source>
        <translation>Dieses Gerät ist nicht mehr gekoppelt: Geben Sie den Code ein, den der Editor jetzt zeigt.</translation>
    </message>
    <message>
        <source>Not connected: the editor did not answer.</source>
        <translation>Nicht verbunden: Der Editor hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Pairing failed.</source>
        <translation>Koppeln fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Open the page by this computer&apos;s address.</source>
        <translation>Öffnen Sie die Seite über die Adresse dieses Computers.</translation>
    </message>
    <message>
        <source>Pairing is a POST.</source>
        <translation>Koppeln geht nur mit POST.</translation>
    </message>
    <message>
        <source>Pairing is only open to this page.</source>
        <translation>Koppeln ist nur von dieser Seite aus möglich.</translation>
    </message>
    <message>
        <source>Pairing takes JSON: Content-Type: application/json.</source>
        <translation>Koppeln erwartet JSON: Content-Type: application/json.</translation>
    </message>
    <message>
        <source>The page is read with GET.</source>
        <translation>Die Seite wird mit GET gelesen.</translation>
    </message>
    <message>
        <source>There is nothing here.</source>
        <translation>Hier gibt es nichts.</translation>
    </message>
    <message>
        <source>Send {&quot;passcode&quot;: &quot;&lt;the six digits&gt;&quot;}.</source>
        <translation>Senden Sie {&quot;passcode&quot;: &quot;&lt;die sechs Ziffern&gt;&quot;}.</translation>
    </message>
    <message>
        <source>That is not the passcode the editor shows.</source>
        <translation>Das ist nicht der Code, den der Editor zeigt.</translation>
    </message>
    <message>
        <source>Too many wrong passcodes: pairing is locked for %1 s.</source>
        <translation>Zu viele falsche Codes: Koppeln ist für %1 s gesperrt.</translation>
    </message>
    <message>
        <source>The remote cannot do that.</source>
        <translation>Das kann die Fernsteuerung nicht.</translation>
    </message>
    <message>
        <source>No presentation is running.</source>
        <translation>Es läuft keine Präsentation.</translation>
    </message>
</context>
<context>
    <name>RemotePanel</name>
    <message>
        <source>Remote control</source>
        <translation>Fernsteuerung</translation>
    </message>
    <message>
        <source>Page addresses</source>
        <translation>Adressen der Seite</translation>
    </message>
    <message>
        <source>New passcode</source>
        <translation>Neuer Code</translation>
    </message>
    <message>
        <source>A new passcode; every paired device must pair again.</source>
        <translation>Ein neuer Code; jedes gekoppelte Gerät muss sich neu koppeln.</translation>
    </message>
    <message>
        <source>Passcode:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Remote control from a phone is off. Turn it on in Presentation options (Ctrl+,).</source>
        <translation>Die Fernsteuerung per Smartphone ist aus. Schalten Sie sie in den Präsentationsoptionen ein (Strg+,).</translation>
    </message>
    <message>
        <source>Remote control listens on this computer only: the page opens only in a browser on this computer, not on a phone. To use a phone, choose another address in Presentation options (Ctrl+,). Open this address, then enter the passcode:</source>
        <translation>Die Fernsteuerung lauscht nur auf diesem Computer: Die Seite öffnet sich nur in einem Browser auf diesem Computer, nicht auf einem Smartphone. Für ein Smartphone wählen Sie in den Präsentationsoptionen (Strg+,) eine andere Adresse. Öffnen Sie diese Adresse und geben Sie dann den Code ein:</translation>
    </message>
    <message>
        <source>On a phone or tablet on the same network, open this address or scan the code, then enter the passcode:</source>
        <translation>Öffnen Sie auf einem Smartphone oder Tablet im selben Netzwerk diese Adresse oder scannen Sie den QR-Code, und geben Sie dann den Code ein:</translation>
    </message>
    <message>
        <source>QR code of %1</source>
        <translation>QR-Code von %1</translation>
    </message>
    <message>
        <source>Passcode</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Five wrong passcodes in a row: pairing is locked for %1 s.</source>
        <translation>Fünf falsche Codes in Folge: Koppeln ist für %1 s gesperrt.</translation>
    </message>
    <message>
        <source>No device is connected.</source>
        <translation>Kein Gerät ist verbunden.</translation>
    </message>
    <message>
        <source>Devices connected: %1</source>
        <translation>Verbundene Geräte: %1</translation>
    </message>
</context>
<context>
    <name>RunMode</name>
    <message>
        <source>Lumacue Pro needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.</source>
        <translation>Lumacue Pro braucht eine grafische Sitzung: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.</translation>
    </message>
</context>
<context>
    <name>ScriptExport</name>
    <message>
        <source>Print...</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>Export as PDF...</source>
        <translation>Als PDF exportieren …</translation>
    </message>
    <message>
        <source>Export as plain text...</source>
        <translation>Als reinen Text exportieren …</translation>
    </message>
    <message>
        <source>Export as Markdown...</source>
        <translation>Als Markdown exportieren …</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Reiner Text (*.txt)</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Ink-friendly colours on white</source>
        <translation>Tintensparende Farben auf Weiß</translation>
    </message>
</context>
<context>
    <name>Spelling</name>
    <message>
        <source>No suggestions</source>
        <translation>Keine Vorschläge</translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>Spelling language</source>
        <translation>Sprache der Rechtschreibprüfung</translation>
    </message>
    <message>
        <source>No spell checking</source>
        <translation>Keine Rechtschreibprüfung</translation>
    </message>
</context>
<context>
    <name>TFormDialog</name>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Start the presentation</source>
        <translation>Die Präsentation starten</translation>
    </message>
    <message>
        <source>The text contains &quot;[!SECTIONEND@]&quot;, which the script format cannot store; the text after it would be lost.</source>
        <translation>Der Text enthält „[!SECTIONEND@]“, was das Skriptformat nicht speichern kann; der Text danach ginge verloren.</translation>
    </message>
    <message>
        <source>The text contains &quot;[@$&quot;, which the presentation reads as the start of a colour mark; it would leave out these three characters and the twelve after them.</source>
        <translation>Der Text enthält „[@$“, was die Präsentation als Beginn einer Farbmarke liest; sie ließe diese drei Zeichen und die zwölf danach weg.</translation>
    </message>
    <message>
        <source>There is no file to present the script from.</source>
        <translation>Es gibt keine Datei, aus der das Skript präsentiert werden kann.</translation>
    </message>
    <message>
        <source>Could not start the presentation (%1).</source>
        <translation>Die Präsentation konnte nicht gestartet werden (%1).</translation>
    </message>
    <message>
        <source>Could not open %1.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>UserPrompts</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text; it was read as Windows-1252 and will be saved as UTF-8</source>
        <translation>%1 ist kein UTF-8-Text; die Datei wurde als Windows-1252 gelesen und wird als UTF-8 gespeichert</translation>
    </message>
    <message>
        <source>%1 was changed by another program since you loaded it.</source>
        <translation>%1 wurde von einem anderen Programm geändert, seit Sie die Datei geladen haben.</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Reload it to see that version; until then the editor keeps your text as it is.</source>
        <translation>%1 wurde von einem anderen Programm geändert. Laden Sie die Datei neu, um diese Fassung zu sehen; bis dahin behält der Editor Ihren Text, wie er ist.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>The text contains &quot;[!SECTIONEND@]&quot;, which the script format cannot store; the text after it will be lost when the file is loaded again. Save anyway?</source>
        <translation>Der Text enthält „[!SECTIONEND@]“, was das Skriptformat nicht speichern kann; der Text danach geht verloren, wenn die Datei wieder geladen wird. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The text contains &quot;[@$&quot;, which the presentation reads as the start of a colour mark; it will not show these three characters and the twelve after them. Save anyway?</source>
        <translation>Der Text enthält „[@$“, was die Präsentation als Beginn einer Farbmarke liest; sie zeigt diese drei Zeichen und die zwölf danach nicht an. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Reiner Text (*.txt)</translation>
    </message>
    <message>
        <source>Markdown (*.md *.markdown)</source>
        <translation>Markdown (*.md *.markdown)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Documents (*.docx *.odt *.rtf *.pdf *.pptx *.odp)</source>
        <translation>Dokumente (*.docx *.odt *.rtf *.pdf *.pptx *.odp)</translation>
    </message>
</context>
<context>
    <name>WritingAids</name>
    <message>
        <source>Insert marker</source>
        <translation>Marke einfügen</translation>
    </message>
    <message>
        <source>Markers and target time</source>
        <translation>Marken und Zieldauer</translation>
    </message>
</context>
</TS>
