<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AttributeGroup</name>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautst.</translation>
    </message>
</context>
<context>
    <name>ChapterList</name>
    <message>
        <source>This text has no headings to divide it into chapters.</source>
        <translation>Dieser Text hat keine Überschriften, die ihn in Kapitel teilen.</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>The text&apos;s chapters; Enter goes to the one chosen</source>
        <translation>Die Kapitel des Textes; die Eingabetaste springt zum gewählten</translation>
    </message>
</context>
<context>
    <name>ClipboardReading</name>
    <message>
        <source>Reading the copied text: %1</source>
        <translation>Der kopierte Text wird vorgelesen: %1</translation>
    </message>
</context>
<context>
    <name>DesktopControls</name>
    <message>
        <source>This desktop offers no shortcuts that work in every program.</source>
        <translation>Diese Arbeitsumgebung bietet keine Tastenkürzel, die in jedem Programm funktionieren.</translation>
    </message>
    <message>
        <source>%1 is in use by another program; pick another.</source>
        <translation>%1 wird von einem anderen Programm verwendet; wählen Sie ein anderes.</translation>
    </message>
    <message>
        <source>%1 cannot work in every program; pick another.</source>
        <translation>%1 kann nicht in jedem Programm funktionieren; wählen Sie ein anderes.</translation>
    </message>
    <message>
        <source>Give “Speak the selected text” a key in the desktop&apos;s shortcut settings.</source>
        <translation>Geben Sie „Markierten Text vorlesen“ in den Tastenkürzel-Einstellungen der Arbeitsumgebung eine Taste.</translation>
    </message>
    <message>
        <source>The desktop runs it with %1; change that in the desktop&apos;s shortcut settings.</source>
        <translation>Die Arbeitsumgebung startet es mit %1; ändern Sie das in ihren Tastenkürzel-Einstellungen.</translation>
    </message>
</context>
<context>
    <name>DocumentOpener</name>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation>Mit Kodierung neu öffnen</translation>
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
</context>
<context>
    <name>DocumentSaver</name>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Nur Text (*.txt)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Unable to save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>EnginePanel</name>
    <message>
        <source> VU Meter </source>
        <translation> Pegel </translation>
    </message>
    <message>
        <source>Reg key: %1</source>
        <translation>Schlüssel: %1</translation>
    </message>
</context>
<context>
    <name>ExportAudioDialog</name>
    <message>
        <source>Export Audio</source>
        <translation>Audio exportieren</translation>
    </message>
    <message>
        <source>Low: the smallest files</source>
        <translation>Niedrig: die kleinsten Dateien</translation>
    </message>
    <message>
        <source>Medium: clear speech</source>
        <translation>Mittel: klare Sprache</translation>
    </message>
    <message>
        <source>High: the best sound</source>
        <translation>Hoch: der beste Klang</translation>
    </message>
    <message>
        <source>The title</source>
        <translation>Der Titel</translation>
    </message>
    <message>
        <source>One file with chapter marks</source>
        <translation>Eine Datei mit Kapitelmarken</translation>
    </message>
    <message>
        <source>One file per chapter</source>
        <translation>Eine Datei je Kapitel</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>SRT, a cue per sentence</source>
        <translation>SRT, ein Eintrag je Satz</translation>
    </message>
    <message>
        <source>WebVTT, a cue per sentence</source>
        <translation>WebVTT, ein Eintrag je Satz</translation>
    </message>
    <message>
        <source>LRC, the time of every word</source>
        <translation>LRC, die Zeit jedes Wortes</translation>
    </message>
    <message>
        <source>EPUB 3 with read-along audio</source>
        <translation>EPUB 3 mit Ton zum Mitlesen</translation>
    </message>
    <message>
        <source>Choose where to save</source>
        <translation>Speicherort wählen</translation>
    </message>
    <message>
        <source>&amp;Save as:</source>
        <translation>&amp;Speichern unter:</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Album:</source>
        <translation>&amp;Album:</translation>
    </message>
    <message>
        <source>&amp;Chapters:</source>
        <translation>&amp;Kapitel:</translation>
    </message>
    <message>
        <source>S&amp;ubtitles:</source>
        <translation>&amp;Untertitel:</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Export Audio into Folder</source>
        <translation>Audio in Ordner exportieren</translation>
    </message>
    <message>
        <source>Name the file to save the audio in.</source>
        <translation>Geben Sie die Datei an, in der das Audio gespeichert werden soll.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>Cancelled: nothing was saved.</source>
        <translation>Abgebrochen: Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Cannot start %1: %2</source>
        <translation>%1 kann nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The export stopped unexpectedly (lectern-export crashed); nothing was saved.</source>
        <translation>Der Export brach unerwartet ab (lectern-export ist abgestürzt); es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>The audio could not be exported: %1</source>
        <translation>Das Audio konnte nicht exportiert werden: %1</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Exporting…</source>
        <translation>Wird exportiert…</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>St&amp;imme:</translation>
    </message>
    <message>
        <source>Speaks aloud only; the desktop&apos;s speech service plays it itself and gives no audio to save.</source>
        <translation>Spricht nur laut; der Sprachdienst des Desktops spielt sie selbst ab und gibt keinen Ton zum Speichern heraus.</translation>
    </message>
    <message>
        <source>%1: %2 Choose an espeak-ng or Flite voice to export.</source>
        <translation>%1: %2 Wählen Sie zum Exportieren eine Stimme von espeak-ng oder Flite.</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Match case</source>
        <translation>Groß/klein</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Ganze Wörter</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Previous (Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Search wrapped to the end</source>
        <translation>Suche am Ende fortgesetzt</translation>
    </message>
    <message>
        <source>Search wrapped to the start</source>
        <translation>Suche am Anfang fortgesetzt</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>PortalGlobalShortcut</name>
    <message>
        <source>Speak the selected text</source>
        <translation>Markierten Text vorlesen</translation>
    </message>
</context>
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
    <message>
        <source>The word, or with Regular expression the pattern, to say differently</source>
        <translation>Das Wort, oder mit Regulärer Ausdruck das Muster, das anders gesprochen wird</translation>
    </message>
    <message>
        <source>How to say it; Enter adds the entry</source>
        <translation>Wie es gesprochen wird; die Eingabetaste fügt den Eintrag hinzu</translation>
    </message>
    <message>
        <source>Adds the entry to the list, or changes the entry for the same word</source>
        <translation>Fügt den Eintrag zur Liste hinzu oder ändert den Eintrag desselben Worts</translation>
    </message>
    <message>
        <source>The word is a regular expression; \1 to \9 in the spoken text stand for its groups</source>
        <translation>Das Wort ist ein regulärer Ausdruck; \1 bis \9 im gesprochenen Text stehen für seine Gruppen</translation>
    </message>
    <message>
        <source>Only whole words are replaced, not parts of words</source>
        <translation>Nur ganze Wörter werden ersetzt, keine Wortteile</translation>
    </message>
    <message>
        <source>Only words written in the same case are replaced</source>
        <translation>Nur Wörter in derselben Groß- und Kleinschreibung werden ersetzt</translation>
    </message>
    <message>
        <source>Pronunciation list</source>
        <translation>Ausspracheliste</translation>
    </message>
    <message>
        <source>The words said differently; choosing one shows it in the fields above</source>
        <translation>Die anders gesprochenen Wörter; ein gewähltes erscheint in den Feldern darüber</translation>
    </message>
    <message>
        <source>Removes the chosen entry</source>
        <translation>Entfernt den gewählten Eintrag</translation>
    </message>
    <message>
        <source>Adds the entries of a pronunciation list file or a pronunciation lexicon (PLS)</source>
        <translation>Fügt die Einträge einer Aussprachelisten-Datei oder eines Aussprachelexikons (PLS) hinzu</translation>
    </message>
    <message>
        <source>Writes the list to a file, or to a pronunciation lexicon (PLS) when named .pls</source>
        <translation>Schreibt die Liste in eine Datei, oder in ein Aussprachelexikon (PLS), wenn sie auf .pls endet</translation>
    </message>
    <message>
        <source>IPA phonemes</source>
        <translation>IPA-Phoneme</translation>
    </message>
    <message>
        <source>Spoken as is a pronunciation in the International Phonetic Alphabet; voices that cannot say phonemes read the word as written</source>
        <translation>„Gesprochen als“ ist eine Aussprache im Internationalen Phonetischen Alphabet; Stimmen, die keine Phoneme sprechen können, lesen das Wort, wie es geschrieben ist</translation>
    </message>
    <message>
        <source>IPA</source>
        <translation>IPA</translation>
    </message>
    <message>
        <source>Pronunciation lists and lexicons (*.txt *.pls *.xml);;All files (*)</source>
        <translation>Aussprachelisten und -lexika (*.txt *.pls *.xml);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Pronunciation lists (*.txt);;Pronunciation lexicons (*.pls)</source>
        <translation>Aussprachelisten (*.txt);;Aussprachelexika (*.pls)</translation>
    </message>
    <message>
        <source>A pronunciation lexicon holds only whole words, matched in any case, and no regular expressions. These entries were left out:
%1</source>
        <translation>Ein Aussprachelexikon enthält nur ganze Wörter, in beliebiger Schreibung, und keine regulären Ausdrücke. Diese Einträge wurden ausgelassen:
%1</translation>
    </message>
</context>
<context>
    <name>ReaderActions</name>
    <message>
        <source>Open Text File</source>
        <translation>Textdatei öffnen</translation>
    </message>
    <message>
        <source>Export &amp;Audio…</source>
        <translation>&amp;Audio exportieren…</translation>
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
        <source>Paste</source>
        <translation>Einfügen</translation>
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
        <source>&amp;Speak</source>
        <translation>&amp;Sprechen</translation>
    </message>
    <message>
        <source>Speak from &amp;Cursor</source>
        <translation>Ab &amp;Cursor sprechen</translation>
    </message>
    <message>
        <source>Speak from Here</source>
        <translation>Ab hier sprechen</translation>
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
        <source>&amp;Save To MP3</source>
        <translation>Als MP3 &amp;speichern</translation>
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
        <source>Speak the Selected Text</source>
        <translation>Markierten Text vorlesen</translation>
    </message>
    <message>
        <source>Speak the Clipboard</source>
        <translation>Zwischenablage vorlesen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation>&amp;Suchen…</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Chapters…</source>
        <translation>Ka&amp;pitel…</translation>
    </message>
    <message>
        <source>&amp;Next Chapter</source>
        <translation>&amp;Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Pre&amp;vious Chapter</source>
        <translation>&amp;Voriges Kapitel</translation>
    </message>
</context>
<context>
    <name>ReaderCommandLine</name>
    <message>
        <source>Reads text and documents aloud.</source>
        <translation>Liest Texte und Dokumente vor.</translation>
    </message>
    <message>
        <source>A document to open</source>
        <translation>Ein zu öffnendes Dokument</translation>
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
    <name>ReadingSession</name>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Paused · %1</source>
        <translation>Angehalten · %1</translation>
    </message>
    <message>
        <source>No voice speaks %1: %2 reads it</source>
        <translation>Keine Stimme spricht %1: %2 liest es</translation>
    </message>
    <message>
        <source>Read by %1</source>
        <translation>Gelesen von %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
</context>
<context>
    <name>ReadingStatusLine</name>
    <message>
        <source>Continue from sentence %1 of %2</source>
        <translation>Weiter ab Satz %1 von %2</translation>
    </message>
</context>
<context>
    <name>ShellLaunch</name>
    <message>
        <source>&quot;%1&quot; is not a web address: %2</source>
        <translation>„%1“ ist keine Webadresse: %2</translation>
    </message>
    <message>
        <source>No web browser could be started to open %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um %1 zu öffnen</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>No text editor is set up on this computer to open %1</source>
        <translation>Auf diesem Computer ist kein Texteditor eingerichtet, um %1 zu öffnen</translation>
    </message>
</context>
<context>
    <name>SleepTimer</name>
    <message>
        <source>Sleep in %1</source>
        <translation>Schlaftimer: noch %1</translation>
    </message>
    <message>
        <source>Sleep at the end of the chapter</source>
        <translation>Schlaftimer: am Ende des Kapitels</translation>
    </message>
</context>
<context>
    <name>SleepTimerMenu</name>
    <message>
        <source>S&amp;leep Timer</source>
        <translation>Sch&amp;laftimer</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Aus</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;End of Chapter</source>
        <translation>&amp;Ende des Kapitels</translation>
    </message>
</context>
<context>
    <name>SpeechSaver</name>
    <message>
        <source>Saving the speech for the MP3 recorder...</source>
        <translation>Die Sprache wird für den MP3-Rekorder gespeichert...</translation>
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
        <source>Stop reading to edit the text</source>
        <translation>Beenden Sie das Vorlesen, um den Text zu bearbeiten</translation>
    </message>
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
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Speak</source>
        <translation>&amp;Sprechen</translation>
    </message>
    <message>
        <source>&amp;MP3</source>
        <translation>&amp;MP3</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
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
        <source>The voice that reads the text</source>
        <translation>Die Stimme, die den Text liest</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>The reader&apos;s commands as links: Speak, Pause, Stop, Rewind, Back, Skip, Save MP3, Options, Help and Exit</source>
        <translation>Die Befehle des Vorlesers als Links: Sprechen, Pause, Stopp, Zurückspulen, Zurück, Springen, MP3 speichern, Optionen, Hilfe und Beenden</translation>
    </message>
    <message>
        <source>Tumblecap</source>
        <translation>Tumblecap</translation>
    </message>
    <message>
        <source>The talking face, who moves his mouth while the text is spoken</source>
        <translation>Das sprechende Gesicht, das den Mund bewegt, während der Text gesprochen wird</translation>
    </message>
    <message>
        <source>How fast the voice speaks; up is faster</source>
        <translation>Wie schnell die Stimme spricht; oben ist schneller</translation>
    </message>
    <message>
        <source>How loud the voice speaks; up is louder</source>
        <translation>Wie laut die Stimme spricht; oben ist lauter</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>The text that is read aloud; the word being spoken is selected</source>
        <translation>Der vorgelesene Text; das gesprochene Wort ist markiert</translation>
    </message>
    <message>
        <source>Reads aloud each text copied in another program</source>
        <translation>Liest jeden in einem anderen Programm kopierten Text vor</translation>
    </message>
    <message>
        <source>Reading progress</source>
        <translation>Lesefortschritt</translation>
    </message>
    <message>
        <source>How far the reading has come, or where to continue it</source>
        <translation>Wie weit das Vorlesen gekommen ist oder wo es weitergeht</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>What happened to the last file opened</source>
        <translation>Was mit der zuletzt geöffneten Datei geschah</translation>
    </message>
    <message>
        <source>Window background</source>
        <translation>Fensterhintergrund</translation>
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
        <translation>Hintergrund wählen</translation>
    </message>
    <message>
        <source>Edit Toolbar</source>
        <translation>Leiste ändern</translation>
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
        <source>Read each language with its own voice</source>
        <translation>Jede Sprache mit ihrer eigenen Stimme lesen</translation>
    </message>
    <message>
        <source>A part of the text in another language is read by a voice of that language, where one is installed</source>
        <translation>Ein Teil des Textes in einer anderen Sprache wird von einer Stimme dieser Sprache gelesen, wo eine installiert ist</translation>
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
        <source>Color selection dialog failed to load: %1</source>
        <translation>Der Farbauswahldialog konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Help, Options and Speech: the pages of the options</source>
        <translation>Hilfe, Optionen und Sprache: die Seiten der Optionen</translation>
    </message>
    <message>
        <source>About the program, and where to find help</source>
        <translation>Über das Programm und wo es Hilfe gibt</translation>
    </message>
    <message>
        <source>Tumblecap, the text area&apos;s color and the toolbar</source>
        <translation>Tumblecap, die Farbe des Textbereichs und die Werkzeugleiste</translation>
    </message>
    <message>
        <source>Pitch, addresses and the pronunciation list</source>
        <translation>Tonhöhe, Adressen und die Ausspracheliste</translation>
    </message>
    <message>
        <source>Keeps the options and closes the window</source>
        <translation>Übernimmt die Optionen und schließt das Fenster</translation>
    </message>
    <message>
        <source>Closes the window and forgets the changes</source>
        <translation>Schließt das Fenster und verwirft die Änderungen</translation>
    </message>
    <message>
        <source>Shows or hides the talking face at the left of the reader</source>
        <translation>Zeigt oder verbirgt das sprechende Gesicht links im Vorleser</translation>
    </message>
    <message>
        <source>Chooses the background color of the text area</source>
        <translation>Wählt die Hintergrundfarbe des Textbereichs</translation>
    </message>
    <message>
        <source>Text area color</source>
        <translation>Farbe des Textbereichs</translation>
    </message>
    <message>
        <source>Footnotes:</source>
        <translation>Fußnoten:</translation>
    </message>
    <message>
        <source>read after the paragraph</source>
        <translation>nach dem Absatz lesen</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>auslassen</translation>
    </message>
    <message>
        <source>How the footnotes of a PDF or a scanned page are read; this applies to the next document opened</source>
        <translation>Wie die Fußnoten eines PDF oder einer eingescannten Seite gelesen werden; gilt ab dem nächsten geöffneten Dokument</translation>
    </message>
    <message>
        <source>The background color the text area has now</source>
        <translation>Die jetzige Hintergrundfarbe des Textbereichs</translation>
    </message>
    <message>
        <source>Opens toolbar.htm in your text editor</source>
        <translation>Öffnet toolbar.htm in Ihrem Texteditor</translation>
    </message>
    <message>
        <source>0 is the voice&apos;s own pitch</source>
        <translation>0 ist die eigene Tonhöhe der Stimme</translation>
    </message>
    <message>
        <source>Leaves web and e-mail addresses out of what is heard</source>
        <translation>Lässt Web- und E-Mail-Adressen beim Vorlesen aus</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Speak the text selected in any program:</source>
        <translation>Markierten Text sprechen:</translation>
    </message>
    <message>
        <source>The keys that read aloud what is selected in any program</source>
        <translation>Die Tasten, die vorlesen, was in einem beliebigen Programm markiert ist</translation>
    </message>
    <message>
        <source>Speak the text selected in any program</source>
        <translation>Den in einem beliebigen Programm markierten Text sprechen</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Im Infobereich weiterlaufen</translation>
    </message>
    <message>
        <source>Closing the window leaves the reader running in the tray icon</source>
        <translation>Nach dem Schließen des Fensters läuft der Vorleser im Symbol im Infobereich weiter</translation>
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
<context>
    <name>ToolbarLabels</name>
    <message>
        <source>Speak</source>
        <translation>Sprechen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Springen</translation>
    </message>
    <message>
        <source>Save MP3</source>
        <translation>Als MP3</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Speak Clipboard</source>
        <translation>Zwischenablage sprechen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>UnsavedChanges</name>
    <message>
        <source>The text was changed. Do you want to save it?</source>
        <translation>Der Text wurde geändert. Möchten Sie ihn speichern?</translation>
    </message>
</context>
</TS>
