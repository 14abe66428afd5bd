<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PronunciationEditor</name>
    <message>
        <source>Word or expression</source>
        <translation>Wort oder Ausdruck</translation>
    </message>
    <message>
        <source>Spoken as</source>
        <translation>Gesprochen als</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Whole word</source>
        <translation>Ganzes Wort</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Ausdruck</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Import Pronunciation List</source>
        <translation>Ausspracheliste importieren</translation>
    </message>
    <message>
        <source>Export Pronunciation List</source>
        <translation>Ausspracheliste exportieren</translation>
    </message>
</context>
<context>
    <name>ReadingProgress</name>
    <message>
        <source>Sentence %1 of %2 · %3 spoken, about %4 left</source>
        <translation>Satz %1 von %2 · %3 gesprochen, noch etwa %4</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>Record....</source>
        <translation>Aufnehmen....</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Could not find input file: temp.wav</source>
        <translation>Eingabedatei nicht gefunden: temp.wav</translation>
    </message>
    <message>
        <source>Your MP3 File has been saved as </source>
        <translation>Ihre MP3-Datei wurde gespeichert als </translation>
    </message>
</context>
<context>
    <name>TfrmBrowser</name>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Automatically speak text you place on the clipboard</source>
        <translation>Text in der Zwischenablage automatisch sprechen</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautst.</translation>
    </message>
    <message>
        <source> VU Meter </source>
        <translation> Pegel </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open Text File</source>
        <translation>Textdatei öffnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Speak</source>
        <translation>&amp;Sprechen</translation>
    </message>
    <message>
        <source>Speak from &amp;Cursor</source>
        <translation>Ab &amp;Cursor sprechen</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Rewind</source>
        <translation>&amp;Zurückspulen</translation>
    </message>
    <message>
        <source>&amp;Back One Sentence</source>
        <translation>Einen Satz zu&amp;rück</translation>
    </message>
    <message>
        <source>Skip forward</source>
        <translation>Vorwärts springen</translation>
    </message>
    <message>
        <source>&amp;MP3</source>
        <translation>&amp;MP3</translation>
    </message>
    <message>
        <source>&amp;Save To MP3</source>
        <translation>Als MP3 &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Online-Hilfe</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Reading View</source>
        <translation>&amp;Leseansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Reg key: %1</source>
        <translation>Schlüssel: %1</translation>
    </message>
    <message>
        <source>Continue from sentence %1 of %2</source>
        <translation>Weiter ab Satz %1 von %2</translation>
    </message>
    <message>
        <source>Speak from Here</source>
        <translation>Ab hier sprechen</translation>
    </message>
    <message>
        <source>Still opening the last file; try again once it is open.</source>
        <translation>Die letzte Datei wird noch geöffnet; bitte versuchen Sie es danach erneut.</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A document to open</source>
        <translation>Ein zu öffnendes Dokument</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled; the text is as it was.</source>
        <translation>Das Öffnen von %1 wurde abgebrochen; der Text ist unverändert.</translation>
    </message>
    <message>
        <source>

Password:</source>
        <translation>

Passwort:</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation>Mit Kodierung neu öffnen</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>%1 is no longer there and was taken off the recent files.</source>
        <translation>%1 ist nicht mehr vorhanden und wurde aus der Liste entfernt.</translation>
    </message>
    <message>
        <source>%1 recent files are no longer there and were taken off the list.</source>
        <translation>%1 zuletzt geöffnete Dateien sind nicht mehr vorhanden und wurden aus der Liste entfernt.</translation>
    </message>
    <message>
        <source>Please visit our website %1 for help on using this program.</source>
        <translation>Hilfe zu diesem Programm finden Sie auf unserer Website %1.</translation>
    </message>
    <message>
        <source>There is no text to save.</source>
        <translation>Es gibt keinen Text zum Speichern.</translation>
    </message>
    <message>
        <source>Saving the speech for the MP3 recorder...</source>
        <translation>Die Sprache wird für den MP3-Rekorder gespeichert...</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Customize Options</source>
        <translation>Optionen anpassen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Speech</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Help, including the latest FAQ, can be obtained from our web site: </source>
        <translation>Hilfe und die aktuellen häufigen Fragen finden Sie auf unserer Website: </translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Show talking Tumblecap</source>
        <translation>Sprechenden Tumblecap anzeigen</translation>
    </message>
    <message>
        <source>Pick main text area color</source>
        <translation>Farbe des Textbereichs wählen</translation>
    </message>
    <message>
        <source>Edit Toolbar</source>
        <translation>Werkzeugleiste bearbeiten</translation>
    </message>
    <message>
        <source>You can change images and text labels on the toolbar.</source>
        <translation>Sie können Bilder und Beschriftungen der Werkzeugleiste ändern.</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Tonhöhe:</translation>
    </message>
    <message>
        <source>Skip URLs and e-mail addresses</source>
        <translation>URLs und E-Mail-Adressen überspringen</translation>
    </message>
    <message>
        <source>Pronunciation</source>
        <translation>Aussprache</translation>
    </message>
    <message>
        <source>Pitch of the %1 voices:</source>
        <translation>Tonhöhe der %1-Stimmen:</translation>
    </message>
    <message>
        <source>Color selection dialog failed to load</source>
        <translation>Der Farbauswahldialog konnte nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>TfrmStart</name>
    <message>
        <source>Install Speech Engine</source>
        <translation>Sprachausgabe installieren</translation>
    </message>
    <message>
        <source>Instructions for installing the eSpeak NG Speech Engine</source>
        <translation>Anleitung zur Installation der Sprachausgabe eSpeak NG</translation>
    </message>
    <message>
        <source>Print these Instructions</source>
        <translation>Diese Anleitung drucken</translation>
    </message>
</context>
</TS>
