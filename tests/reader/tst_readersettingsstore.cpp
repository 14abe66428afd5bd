#include "lecternerror.h"
#include "readersettings.h"
#include "testenvironment.h"
#include "win32color.h"

#include <QFile>
#include <QTemporaryDir>

// The reader's six keys in config.dat, without any window.
class TestReaderSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void loadsDefaultsEncodingsAndRanges_data();
    void loadsDefaultsEncodingsAndRanges();
    void savesTheSixKeysInOrderAndKeepsOthers();

private:
    QString write(const QByteArray &content);

    QTemporaryDir m_dir;
};

QString TestReaderSettingsStore::write(const QByteArray &content)
{
    const QString fileName = m_dir.filePath(QStringLiteral("config.dat"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QString();
    return fileName;
}

void TestReaderSettingsStore::loadsDefaultsEncodingsAndRanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("watch");
    QTest::addColumn<bool>("avatar");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("voice");
    QTest::addColumn<bool>("voiceStored");

    QTest::newRow("empty file") << QByteArray() << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << false;
    QTest::newRow("stored")
        << QByteArray("[Options]\nMainScreenColor=255\nWatchClipboard=0\nShowAvatar=0\nVoiceRate=-4\nVoiceVolume=80\nSelectedVoice=7\n")
        << 255 << false << false << -4 << 80 << 7 << true;
    QTest::newRow("hexadecimal") << QByteArray("[Options]\nMainScreenColor=0xFF00\nVoiceVolume=$1e\nSelectedVoice=0X2\n")
                                 << 0xFF00 << true << true << 0 << 30 << 2 << true;
    QTest::newRow("out of range") << QByteArray("[Options]\nVoiceRate=25\nVoiceVolume=-3\n")
                                  << Win32Color::InfoBackground << true << true << 10 << 0 << -1 << false;
    QTest::newRow("not numbers") << QByteArray("[Options]\nWatchClipboard=yes\nVoiceRate=fast\nSelectedVoice=English\n")
                                 << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << true;
    QTest::newRow("other section") << QByteArray("[Other]\nVoiceRate=5\n")
                                   << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << false;
}

void TestReaderSettingsStore::loadsDefaultsEncodingsAndRanges()
{
    QFETCH(QByteArray, file);
    const QString fileName = write(file);
    QVERIFY(!fileName.isEmpty());
    const ReaderSettings settings(fileName);
    const ReaderSettings::Values values = settings.load();
    QTEST(values.mainScreenColor, "color");
    QTEST(values.watchClipboard, "watch");
    QTEST(values.showAvatar, "avatar");
    QTEST(values.voiceRate, "rate");
    QTEST(values.voiceVolume, "volume");
    QTEST(values.selectedVoice, "voice");
    QTEST(settings.selectedVoice().has_value(), "voiceStored");
}

void TestReaderSettingsStore::savesTheSixKeysInOrderAndKeepsOthers()
{
    const QString fileName = write("; mine\n[Other]\nKey=1\n[Options]\nVoiceRate=3\nUnknown=x\n");
    QVERIFY(!fileName.isEmpty());
    ReaderSettings settings(fileName);
    ReaderSettings::Values values;
    values.mainScreenColor = 0x123456;
    values.watchClipboard = false;
    values.voiceRate = -2;
    values.voiceVolume = 100;
    values.selectedVoice = 4;
    settings.save(values);

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("; mine\n[Other]\nKey=1\n[Options]\nVoiceRate=-2\nUnknown=x\n"
                                        "MainScreenColor=1193046\nWatchClipboard=0\nShowAvatar=1\nVoiceVolume=100\n"
                                        "SelectedVoice=4\n"));
    QCOMPARE(settings.load().voiceRate, -2);
}

LECTERN_TEST_MAIN(TestReaderSettingsStore, NeedsNothing)

#include "tst_readersettingsstore.moc"
