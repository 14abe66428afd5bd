/*
 * Checks what the reader window shows while it speaks: the selected word, the italic sentence, the
 * phoneme log and the avatar drawn in pbMic. init builds a fresh fixture for each test with
 * clipboard watching off and VoiceRate=5. cleanup stops the session before dropping the fixture.
 * Some tests speak to the end and wait for EndStream. Others emit the voice's StartStream,
 * Sentence, Phoneme and Viseme signals directly and check how the window reacts without any
 * speech. composed builds the expected avatar picture from imgsMic.
 */
#include "paintbox.h"
#include "phoneset.h"
#include "readerfixture.h"
#include "spokentexthighlighter.h"
#include "testenvironment.h"
#include "tfrmoptions.h"

#include <QCheckBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>

// What the reader shows while it speaks: the word selected, the sentence in italics, the
// phoneme log, and Tumblecap's mouth.
class TestSpeechProgress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void spokenTextEndsWithCaretAtStartAndItsOwnFormats();
    void wordEventsSelectTheSpokenWord();
    void emptySentenceRemovesItalicsOnly();
    void phonemeLogOutsideTheSet();
    void visemeDrawsItsPictures_data();
    void visemeDrawsItsPictures();
    void avatarSwitchedOffDrawsNothing();

private:
    void speakToTheEnd();
    QString italicText() const;
    QImage composed(const QList<int> &images) const;

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
};

void TestSpeechProgress::init()
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=5\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
}

void TestSpeechProgress::cleanup()
{
    // The session is stopped first, so no speech is still running when the fixture and its window
    // go away.
    w->session()->stop();
    m_reader.reset();
}

void TestSpeechProgress::speakToTheEnd()
{
    QSignalSpy ended(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    // The wait allows up to 20 s for EndStream.
    QVERIFY(ended.wait(20000));
}

QString TestSpeechProgress::italicText() const
{
    return w->spokenText()->italicText().selectedText();
}

void TestSpeechProgress::spokenTextEndsWithCaretAtStartAndItsOwnFormats()
{
    w->reText->setHtml(QStringLiteral("<p>The <b>first</b> sentence is <u>here</u>. The second one <b><u>ends</u></b> it.</p>"));
    // The HTML is captured after setHtml so that it can be compared once the speech is over.
    const QString pasted = w->reText->toHtml();
    speakToTheEnd();

    // After speaking, the caret is at 0 with no selection or italics, the HTML is unchanged and
    // nothing can be undone, so the highlighting never edited the document.
    QCOMPARE(w->reText->textCursor().position(), 0);
    QVERIFY(!w->reText->textCursor().hasSelection());
    QCOMPARE(italicText(), QString());
    QCOMPARE(w->reText->toHtml(), pasted);
    QVERIFY(!w->reText->document()->isUndoAvailable());

    QStringList phoneNames;
    // Phone ids run from 1 to PhoneCount inclusive.
    for (int phone = 1; phone <= PhoneSet::PhoneCount; ++phone)
        phoneNames << PhoneSet::phoneName(phone);
    const QStringList lines = w->memEnginePhonemes->toPlainText().split(QLatin1Char('\n'));
    // The log holds one line per sentence, and this text has two sentences.
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        QVERIFY(!line.isEmpty());
        // Each name is followed by "-", so a line ends with "-" and splitting leaves no empty
        // names.
        QVERIFY2(line.endsWith(QLatin1Char('-')), qPrintable(line));
        const QStringList names = line.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        QVERIFY(!names.contains(QStringLiteral("_")));
        for (const QString &name : names)
            QVERIFY2(phoneNames.contains(name), qPrintable(name));
    }
}

void TestSpeechProgress::wordEventsSelectTheSpokenWord()
{
    const QString text = QStringLiteral("  Naïve café owners sell 42 crêpes.\nZürich, Köln & Malmö!");
    w->reText->setPlainText(text);
    QStringList selected;
    connect(w->spVoice(), &SpVoice::Word, w, [&] { selected << w->reText->textCursor().selectedText(); });
    QSignalSpy ended(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    QVERIFY(ended.wait(20000));
    QVERIFY(selected.size() >= 8);
    for (const QString &word : selected)
        QVERIFY2(!word.trimmed().isEmpty() && word == word.trimmed() && text.contains(word), qPrintable(word));
    QVERIFY(selected.contains(QStringLiteral("Naïve")));
    QVERIFY(selected.contains(QStringLiteral("Malmö")));
}

void TestSpeechProgress::emptySentenceRemovesItalicsOnly()
{
    w->reText->setPlainText(QStringLiteral("One two. Three four."));
    emit w->spVoice()->StartStream(1);
    emit w->spVoice()->Sentence(1, 0, 8);
    QCOMPARE(italicText(), QStringLiteral("One two."));
    // A sentence of length 0 removes the italics but keeps the start 0 and length 8 of the last
    // one.
    emit w->spVoice()->Sentence(1, 9, 0);
    QCOMPARE(italicText(), QString());
    QCOMPARE(w->FSentenceStart(), 0);
    QCOMPARE(w->FSentenceLength(), 8);
}

void TestSpeechProgress::phonemeLogOutsideTheSet()
{
    emit w->spVoice()->StartStream(1);
    emit w->spVoice()->Sentence(1, 0, 3);
    // Only three names appear on the first line for these seven ids; the others add nothing to the
    // log.
    for (int id : {0, 7, 50, -1, 17, 11, 41})
        emit w->spVoice()->Phoneme(1, 0, 0, id);
    // A new Sentence starts a new log line, so the phoneme after it appears on the second line.
    emit w->spVoice()->Sentence(1, 4, 3);
    emit w->spVoice()->Phoneme(1, 0, 0, 49);
    QCOMPARE(w->memEnginePhonemes->toPlainText(), QStringLiteral("b-ae-t-\nzh-"));
}

QImage TestSpeechProgress::composed(const QList<int> &images) const
{
    // The format matches the conversion done in visemeDrawsItsPictures, so QCOMPARE compares like
    // with like. The images are drawn in list order over a transparent canvas.
    QImage expected(w->pbMic->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    for (int image : images)
        painter.drawPixmap(0, 0, w->imgsMic().at(image));
    return expected;
}

void TestSpeechProgress::visemeDrawsItsPictures_data()
{
    QTest::addColumn<int>("viseme");
    QTest::addColumn<QList<int>>("images");
    // Each row gives a viseme id and the image indexes expected on top of image 0.
    QTest::newRow("silence") << 0 << QList<int>{0};
    QTest::newRow("w uw blinks") << 7 << QList<int>{2, 14};
    QTest::newRow("sh ch blinks") << 16 << QList<int>{8, 14};
    QTest::newRow("p b m") << 21 << QList<int>{1};
    QTest::newRow("aa, no second overlay") << 2 << QList<int>{11};
    QTest::newRow("ow narrows the eyes") << 8 << QList<int>{13};
    // An id of 22 or -1 leaves only the face at rest.
    QTest::newRow("unknown id") << 22 << QList<int>{0};
    QTest::newRow("negative id") << -1 << QList<int>{0};
}

void TestSpeechProgress::visemeDrawsItsPictures()
{
    QFETCH(int, viseme);
    QFETCH(QList<int>, images);
    QCOMPARE(w->imgsMic().size(), 15);
    // The face at rest beneath: an overlay leaves it showing.
    w->pbMic->clear();
    w->pbMic->draw(w->imgsMic().at(0));
    emit w->spVoice()->Viseme(1, 0, 0, viseme);
    QCOMPARE(w->pbMic->canvas().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             composed(QList<int>{0} + images));
}

void TestSpeechProgress::avatarSwitchedOffDrawsNothing()
{
    // Unchecking the option hides pbMic, and visemes 0 to 21 then leave the cleared canvas
    // unchanged.
    w->frmOptions()->chkShowAvatar->setChecked(false);
    QVERIFY(!w->pbMic->isVisible());
    w->pbMic->clear();
    const QImage blank = w->pbMic->canvas().toImage();
    for (int viseme = 0; viseme < 22; ++viseme)
        emit w->spVoice()->Viseme(1, 0, 0, viseme);
    QCOMPARE(w->pbMic->canvas().toImage(), blank);

    w->frmOptions()->chkShowAvatar->setChecked(true);
    QVERIFY(w->pbMic->isVisible());
    // Checking the option again draws the face at rest; QTRY waits because the drawing may come
    // later.
    QTRY_COMPARE(w->pbMic->canvas().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), composed({0}));
}

LECTERN_TEST_MAIN(TestSpeechProgress, SpeaksWithStandIn)

#include "tst_speechprogress.moc"
