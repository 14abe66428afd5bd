/*
 * Tests the reader's MPRIS player on the session bus: the name BusName at ObjectPath, with the
 * root and Player interfaces. init starts a reader holding LongText, spies on the voice's Sentence
 * signal, opens a second bus connection named "media-widget" and connects PropertiesWatch to
 * PropertiesChanged on it. Each test then sends commands with call, reads values with property and
 * compares the reader's session state, the sentence it is at, the sound at the sink and the
 * announced changes. plain() turns a{sv} values into QVariantMap so Metadata can be compared key
 * by key. cleanup stops the reading, drops the watch and closes the named connection before
 * dropping the reader.
 */
#include "documentopener.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QDir>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTextEdit>

namespace {

// The name the test's reader holds; a second reader is expected to take this name plus ".instance"
// and its process id.
const QString BusName = QStringLiteral("org.mpris.MediaPlayer2.lectern");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Five sentences: the third begins "How vexingly" and the fourth "Sphinx", the offsets
// nextAndPreviousMoveBySentence looks up.
const QString LongText = QStringLiteral(
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
    "How vexingly quick daft zebras jump. Sphinx of black quartz, judge my vow. "
    "Waltz, bad nymph, for quick jigs vex.");

// A{sv} values arrive unconverted inside variants.
QVariant plain(const QVariant &value)
{
    // A dictionary arrives as a QDBusArgument; qdbus_cast turns it into a QVariantMap, and any
    // other value is returned as it came.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

} // namespace

// Records the player's PropertiesChanged signals as a desktop's media widget sees them.
class PropertiesWatch : public QObject
{
    Q_OBJECT

public:
    // One (property name, value) pair per property per signal, in the order the signals came.
    QList<QPair<QString, QVariant>> changes;

    // The values `property` was announced with, in order.
    QVariantList valuesOf(const QString &property) const
    {
        QVariantList values;
        for (const auto &change : changes) {
            if (change.first == property)
                values << change.second;
        }
        return values;
    }

public slots:
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        // Only changes to the Player interface are recorded; root-interface changes are dropped.
        if (interface != PlayerInterface)
            return;
        // A QVariantMap is ordered by key, so properties announced in one signal are recorded in
        // key order, not in the order they were sent.
        for (auto property = properties.cbegin(); property != properties.cend(); ++property)
            changes.append({property.key(), plain(property.value())});
    }
};

// The reader as the desktop's media keys and media widget drive it: commands sent by
// gdbus from outside, properties and their changes read over a connection of their own.
class TestMediaControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appearsOnTheSessionBus();
    void mediaKeysControlTheReading();
    void nextAndPreviousMoveBySentence();
    void metadataNamesTextAndVoice();
    void raiseAndQuit();
    void theProgramTakesANameOfItsOwnAndQuits();

private:
    // Calls a method of the player from another program, without holding up the reader.
    [[nodiscard]] bool call(const QString &interface, const QString &method, const QString &player = BusName);
    QVariant property(const QString &interface, const QString &name);

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<PropertiesWatch> m_watch;
    std::unique_ptr<QSignalSpy> m_sentences;
};

void TestMediaControls::init()
{
    // VoiceRate=3 is passed to the reader in its config; clipboard watching is off as in the other
    // reader tests.
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=3\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->reText->setPlainText(LongText);
    m_sentences = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::Sentence);
    // A named connection of its own, not the shared session connection; the same name closes it in
    // cleanup.
    m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("media-widget")));
    QVERIFY(m_client->isConnected());
    m_watch = std::make_unique<PropertiesWatch>();
    // The SLOT signature must match the signal's arguments for the match to be made; connect
    // returns false otherwise, and the test stops here.
    QVERIFY(m_client->connect(BusName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("PropertiesChanged"), m_watch.get(),
                              SLOT(changed(QString, QVariantMap, QStringList))));
}

void TestMediaControls::cleanup()
{
    if (w)
        w->session()->stop();
    m_watch.reset();
    m_client.reset();
    // Dropping the QDBusConnection object does not end the named connection; disconnectFromBus
    // does.
    QDBusConnection::disconnectFromBus(QStringLiteral("media-widget"));
    m_reader.reset();
    w = nullptr;
}

bool TestMediaControls::call(const QString &interface, const QString &method, const QString &player)
{
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), player,
                                          QStringLiteral("--object-path"), ObjectPath,
                                          QStringLiteral("--method"), interface + QLatin1Char('.') + method});
    // qWaitFor keeps this process's event loop running while gdbus waits, so the reader in this
    // process can answer the call. False if gdbus has not ended after 10 s.
    if (!QTest::qWaitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 10000))
        return false;
    // A failed call logs gdbus's error output with the method name and returns false.
    if (gdbus.exitStatus() != QProcess::NormalExit || gdbus.exitCode() != 0) {
        qWarning("gdbus %s: %s", qPrintable(method), gdbus.readAllStandardError().constData());
        return false;
    }
    return true;
}

QVariant TestMediaControls::property(const QString &interface, const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(BusName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << name;
    // Sent asynchronously and waited for with qWaitFor for the same reason as call: the reply
    // comes from the reader in this process.
    QDBusPendingReply<QDBusVariant> reply = m_client->asyncCall(get);
    // An invalid QVariant on timeout or error, so the comparison that follows fails.
    if (!QTest::qWaitFor([&] { return reply.isFinished(); }, 10000) || reply.isError())
        return {};
    // Get returns the value wrapped in a variant; it is unwrapped and passed through plain().
    return plain(reply.value().variant());
}

void TestMediaControls::appearsOnTheSessionBus()
{
    // Registration is checked through the test's own connection, as a media widget would see it.
    QVERIFY(m_client->interface()->isServiceRegistered(BusName));
    QCOMPARE(property(RootInterface, QStringLiteral("Identity")).toString(), w->windowTitle());
    QCOMPARE(property(RootInterface, QStringLiteral("CanRaise")).toBool(), true);
    QCOMPARE(property(RootInterface, QStringLiteral("CanQuit")).toBool(), true);
    QCOMPARE(property(PlayerInterface, QStringLiteral("CanControl")).toBool(), true);
    // CanSeek is false, while CanControl is true.
    QCOMPARE(property(PlayerInterface, QStringLiteral("CanSeek")).toBool(), false);
    QCOMPARE(property(PlayerInterface, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
}

// The media key (PlayPause) starts, pauses and resumes; every change is announced.
void TestMediaControls::mediaKeysControlTheReading()
{
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    QVERIFY(call(PlayerInterface, QStringLiteral("PlayPause")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QTRY_VERIFY(m_sentences->count() >= 1);
    // Half a second of speech goes to the recorder before it is stopped.
    QTest::qWait(500);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > 0, "the sink heard no speech");
    QCOMPARE(property(PlayerInterface, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));

    QVERIFY(call(PlayerInterface, QStringLiteral("PlayPause")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Paused);
    // Paused means no sound at the sink for 600 ms.
    QVERIFY(SinkRecorder::silentFor(600));

    QVERIFY(call(PlayerInterface, QStringLiteral("Play")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QVERIFY(call(PlayerInterface, QStringLiteral("Pause")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Paused);
    QVERIFY(call(PlayerInterface, QStringLiteral("PlayPause")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QVERIFY(call(PlayerInterface, QStringLiteral("Stop")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QVERIFY(SinkRecorder::silentFor(600));

    // Six commands change the state six times, each announced once: Play after a pause resumes,
    // and Stop ends at "Stopped".
    const QVariantList expected{QStringLiteral("Playing"), QStringLiteral("Paused"), QStringLiteral("Playing"),
                                QStringLiteral("Paused"), QStringLiteral("Playing"), QStringLiteral("Stopped")};
    // Retried, since the announcements reach the watch asynchronously on its own connection.
    QTRY_COMPARE(m_watch->valuesOf(QStringLiteral("PlaybackStatus")), expected);
}

void TestMediaControls::nextAndPreviousMoveBySentence()
{
    const int sphinx = int(LongText.indexOf(QStringLiteral("Sphinx")));
    const int vexingly = int(LongText.indexOf(QStringLiteral("How vexingly")));
    QVERIFY(call(PlayerInterface, QStringLiteral("Play")));
    QTRY_VERIFY(m_sentences->count() >= 1);
    // The reading begins at the first sentence, offset 0.
    QCOMPARE(w->FSentenceStart(), 0);

    // Three sentences on, as Skip forward does.
    QVERIFY(call(PlayerInterface, QStringLiteral("Next")));
    // From the first sentence, Next lands on the fourth, "Sphinx".
    QTRY_COMPARE(w->FSentenceStart(), sphinx);

    // Back to the start of this sentence, or of the one before when it has only begun.
    const qsizetype heard = m_sentences->count();
    QVERIFY(call(PlayerInterface, QStringLiteral("Previous")));
    // A new Sentence signal shows Previous restarted a sentence; which one depends on how far the
    // current one had got, so either offset is accepted.
    QTRY_VERIFY(m_sentences->count() > heard);
    QTRY_VERIFY2(w->FSentenceStart() == sphinx || w->FSentenceStart() == vexingly, qPrintable(QString::number(w->FSentenceStart())));
}

void TestMediaControls::metadataNamesTextAndVoice()
{
    QVariantMap metadata = property(PlayerInterface, QStringLiteral("Metadata")).toMap();
    // The artist is the selected voice's name, as a list of one.
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{w->cbVoices->currentText()});
    QVERIFY(!w->cbVoices->currentText().isEmpty());
    QVERIFY(metadata.contains(QStringLiteral("mpris:trackid")));

    QVERIFY(call(PlayerInterface, QStringLiteral("Play")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    metadata = property(PlayerInterface, QStringLiteral("Metadata")).toMap();
    // The title is the start of the text cut at a word and ended with an ellipsis (U+2026).
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("The quick brown fox jumps over the lazy\u2026"));

    // A document opened is named by its title, and the change is announced.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Notes on Zebras</title></head><body><p>Zebras are striped.</p></body></html>");
    file.close();
    w->documentOpener()->open(page);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    // Opening the page leaves the reader idle; both waits come before Play so the page is what is
    // read.
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QVERIFY(call(PlayerInterface, QStringLiteral("Play")));
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QTRY_VERIFY(!m_watch->valuesOf(QStringLiteral("Metadata")).isEmpty());
    // The last announced Metadata names the page by its title element.
    QCOMPARE(m_watch->valuesOf(QStringLiteral("Metadata")).constLast().toMap().value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("Notes on Zebras"));
}

void TestMediaControls::raiseAndQuit()
{
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    QVERIFY(call(RootInterface, QStringLiteral("Raise")));
    QTRY_VERIFY(!w->isMinimized());
    // Raise both restores the minimized window and makes it active.
    QTRY_VERIFY(w->isActiveWindow());

    QVERIFY(call(RootInterface, QStringLiteral("Quit")));
    // Quit hides the window; the test checks only that it is no longer visible.
    QTRY_VERIFY(!w->isVisible());
}

// The program as the desktop starts it, while the window of this test holds the plain
// name: a second reader is a player of its own, and Quit ends it cleanly.
void TestMediaControls::theProgramTakesANameOfItsOwnAndQuits()
{
    // Not started: only its directory is used.
    const ReaderFixture directory; // the program's files, and a config.dat of its own
    const QString program = QDir(directory.exeDir()).filePath(QStringLiteral("lectern"));
    // The binary is copied into the fixture's directory and started from there.
    QVERIFY(QFile::copy(TestEnvironment::binDir() + QStringLiteral("lectern"), program));
    QProcess lectern;
    lectern.start(program, {});
    QVERIFY(lectern.waitForStarted());
    // With process id 4242 the expected name is "org.mpris.MediaPlayer2.lectern.instance4242".
    const QString player = BusName + QStringLiteral(".instance%1").arg(lectern.processId());
    QTRY_VERIFY_WITH_TIMEOUT(m_client->interface()->isServiceRegistered(player), 20000);
    // The plain name is still held by this test's own reader.
    QVERIFY(m_client->interface()->isServiceRegistered(BusName));

    QVERIFY(call(RootInterface, QStringLiteral("Quit"), player));
    QTRY_COMPARE_WITH_TIMEOUT(lectern.state(), QProcess::NotRunning, 10000);
    QCOMPARE(lectern.exitStatus(), QProcess::NormalExit);
    // Quit must end the program normally with exit code 0.
    QCOMPARE(lectern.exitCode(), 0);
    // Qt tells when the program made an object before its application object.
    const QByteArray errors = lectern.readAllStandardError();
    // The program's error output must not contain Qt's warning about the main() thread.
    QVERIFY2(!errors.contains("main() thread"), errors.constData());
}

LECTERN_TEST_MAIN_APPLICATION(TestMediaControls, NeedsDisplay | NeedsAudio | NeedsSessionBus)
#include "tst_mediacontrols.moc"
