/*
 * Builds the hidden diagnostics controls on the parent and keeps them in step with
 * ReadingSession's signals. readingStarted clears the phoneme log, each sentenceSpoken after the
 * first starts a new line, each phonemeSpoken appends a phoneme's name and audioLevel moves the
 * meter. describeVoice() fills the attribute list when it is called.
 */
#include "enginepanel.h"

#include "phoneset.h"
#include "readingsession.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

EnginePanel::EnginePanel(QWidget *parent, ReadingSession *session)
    : QObject(parent)
    , lstEngineInfo(new QListWidget(parent))
    , GroupBox1(new QGroupBox(tr(" VU Meter "), parent))
    , ProgressBar(new QProgressBar(GroupBox1))
    , lblMinVU(new QLabel(QStringLiteral("0"), GroupBox1))
    , lblMaxVU(new QLabel(QStringLiteral("100"), GroupBox1))
    , lblVU(new QLabel(QStringLiteral("0"), GroupBox1))
    , memEnginePhonemes(new QPlainTextEdit(GroupBox1))
{
    lstEngineInfo->hide();
    // Placed at a fixed position on the parent, as the panel has no layout.
    GroupBox1->setGeometry(8, 410, 120, 60);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    memEnginePhonemes->setReadOnly(true);
    GroupBox1->hide();

    connect(session, &ReadingSession::readingStarted, this, [this] {
        // Reset per reading so the first sentence adds no newline; each later one does.
        FFirstSentence = true;
        memEnginePhonemes->clear();
    });
    connect(session, &ReadingSession::sentenceSpoken, this, [this] {
        if (!FFirstSentence)
            appendToPhonemeLog(QStringLiteral("\n"));
        FFirstSentence = false;
    });
    connect(session, &ReadingSession::phonemeSpoken, this, [this](int phoneId) {
        const QString name = PhoneSet::phoneName(phoneId);
        // Silence and ids without a name are skipped; each name is followed by a hyphen, e.g.
        // "h-e-l-".
        if (phoneId != PhoneSet::Silence && !name.isEmpty())
            appendToPhonemeLog(name + QLatin1Char('-'));
    });
    connect(session, &ReadingSession::audioLevel, this, [this](int level) {
        ProgressBar->setValue(level);
        lblVU->setText(QString::number(level));
    });
}

void EnginePanel::describeVoice(const SpObjectTokenPtr &token)
{
    lstEngineInfo->clear();
    // Five attributes in this order, each with whatever value the token gives.
    for (const char *attribute : {"Name", "Vendor", "Age", "Gender", "Language"}) {
        const QString name = QString::fromLatin1(attribute);
        lstEngineInfo->addItem(QStringLiteral("%1: %2").arg(name, token->GetAttribute(name)));
    }
    lstEngineInfo->addItem(tr("Reg key: %1").arg(token->Id()));
}

void EnginePanel::appendToPhonemeLog(const QString &text)
{
    // The cursor goes to the end first so text is appended even after a click elsewhere in the
    // log.
    memEnginePhonemes->moveCursor(QTextCursor::End);
    memEnginePhonemes->insertPlainText(text);
}
