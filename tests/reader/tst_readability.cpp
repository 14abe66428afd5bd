/*
 * Checks that text reads on its background, both as arithmetic and on drawn pixels.
 * Contrast::ratio and Contrast::readableText are tested against known figures. The real reader
 * window is then started under the desktop palette, a dark palette or a dark style sheet, and both
 * its palettes and its grabbed images are measured against Contrast::Readable. Image checks grab
 * part of the window with shown, sample the background from a pixel near an edge, and measure text
 * pixels with strongestInk or readableInk. cleanup restores the palette saved in m_desktop and
 * clears the style sheet, since both are application-wide and would otherwise carry into the next
 * row.
 */
#include "contrast.h"
#include "readerfixture.h"
#include "spokentexthighlighter.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QTextEdit>

// Text that reads on its background: the contrast computed as the accessibility
// guidelines define it, and the reader's window under a light and a dark desktop theme.
class TestReadability : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void contrastRatio_data();
    void contrastRatio();
    void readableText_data();
    void readableText();
    void windowReadsInEveryTheme_data();
    void windowReadsInEveryTheme();
    void focusIsShown_data();
    void focusIsShown();
    void sliderLabelsStayApart();

private:
    // What the window shows of `part`, its background and all.
    static QImage shown(QWidget *window, const QWidget *part);
    // The colour in `area` of `image` that stands out most from `background`.
    static QColor strongestInk(const QImage &image, const QRect &area, const QColor &background);
    // How many pixels in `area` of `image` read on `background`.
    static int readableInk(const QImage &image, const QRect &area, const QColor &background);

    // Captured when the test object is built, before any row changes the application palette.
    QPalette m_desktop = QApplication::palette();
};

void TestReadability::cleanup()
{
    qApp->setStyleSheet(QString());
    QApplication::setPalette(m_desktop);
}

QImage TestReadability::shown(QWidget *window, const QWidget *part)
{
    // Grabbing the window clipped to the part's rectangle, in window coordinates, also captures
    // whatever the window paints over that part.
    return window->grab(QRect(part->mapTo(window, QPoint()), part->size())).toImage();
}

QColor TestReadability::strongestInk(const QImage &image, const QRect &area, const QColor &background)
{
    // Starting from the background means an area with no ink returns the background itself, a
    // ratio of 1, so the caller's check fails.
    QColor strongest = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The strict comparison keeps the first pixel found among equally strong ones.
            if (Contrast::ratio(pixel, background) > Contrast::ratio(strongest, background))
                strongest = pixel;
        }
    }
    return strongest;
}

int TestReadability::readableInk(const QImage &image, const QRect &area, const QColor &background)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += Contrast::ratio(image.pixelColor(x, y), background) >= Contrast::Readable;
    }
    return count;
}

void TestReadability::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    // Figures as the guidelines' own examples and common checkers give them.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
    // These two greys differ by one step per channel; the readableText rows below use them to
    // bracket Contrast::Readable.
    QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
    // This ratio of 1.14 is why dark-theme text is replaced on tool-tip yellow below.
    QTest::newRow("light grey on tool-tip yellow") << QColor(0xee, 0xee, 0xec) << QColor(0xff, 0xff, 0xdc) << 1.14;
}

void TestReadability::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // A tolerance of 0.01 allows for the expected figures being rounded.
    QVERIFY2(qAbs(Contrast::ratio(first, second) - ratio) < 0.01, qPrintable(QString::number(Contrast::ratio(first, second))));
}

void TestReadability::readableText_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("preferred");
    QTest::addColumn<QColor>("text");
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor darkThemeText(0xee, 0xee, 0xec);
    const QColor lightThemeText(0x25, 0x25, 0x25);
    QTest::newRow("light theme on tool-tip yellow") << QColor(0xff, 0xff, 0xdc) << lightThemeText << lightThemeText;
    // Dark-theme text on tool-tip yellow gives 1.14, below Readable, so black is chosen.
    QTest::newRow("dark theme on tool-tip yellow") << QColor(0xff, 0xff, 0xdc) << darkThemeText << black;
    QTest::newRow("dark theme on its own base") << QColor(0x2d, 0x2d, 0x2d) << darkThemeText << darkThemeText;
    QTest::newRow("light theme on black") << black << lightThemeText << white;
    QTest::newRow("light theme on navy") << QColor(0, 0, 0x80) << lightThemeText << white;
    QTest::newRow("dark theme on white") << white << darkThemeText << black;
    // Where white falls short, black reads: the lighter of the two greys around the middle.
    QTest::newRow("mid grey") << QColor(0x77, 0x77, 0x77) << QColor(0x99, 0x99, 0x99) << black;
    // Red's preferred grey fails, and white on red is only 4.0 by the table above, so black is
    // chosen.
    QTest::newRow("pure red") << QColor(Qt::red) << QColor(0xdd, 0xdd, 0xdd) << black;
    // Dark grey on blue fails, and white on blue reaches 8.59, so white is chosen.
    QTest::newRow("pure blue") << QColor(Qt::blue) << QColor(0x22, 0x22, 0x22) << white;
    // #767676 at 4.54 is kept while #777 at 4.48 is replaced, so Contrast::Readable lies between
    // the two.
    QTest::newRow("just readable kept") << white << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76);
    QTest::newRow("just unreadable replaced") << white << QColor(0x77, 0x77, 0x77) << black;
}

void TestReadability::readableText()
{
    QFETCH(QColor, background);
    QFETCH(QColor, preferred);
    QFETCH(QColor, text);
    const QColor chosen = Contrast::readableText(background, preferred);
    QCOMPARE(chosen, text);
    // Whatever colour is chosen must itself pass the threshold.
    QVERIFY(Contrast::ratio(background, chosen) >= Contrast::Readable);
}

void TestReadability::windowReadsInEveryTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QByteArray>("configDat");
    const QString darkSheet = QStringLiteral("QWidget { background: #202020; color: #e0e0e0 }");
    QTest::newRow("light theme, default colour") << false << QString() << QByteArray();
    QTest::newRow("dark theme, default colour") << true << QString() << QByteArray();
    QTest::newRow("light theme, black chosen") << false << QString() << QByteArray("[Options]\nMainScreenColor=0\n");
    // Each chosen colour clashes with its theme's text: black under near-black light-theme text,
    // white under near-white dark-theme text.
    QTest::newRow("dark theme, white chosen") << true << QString() << QByteArray("[Options]\nMainScreenColor=0xFFFFFF\n");
    QTest::newRow("dark style sheet, default colour") << false << darkSheet << QByteArray();
    QTest::newRow("dark style sheet, black chosen") << false << darkSheet << QByteArray("[Options]\nMainScreenColor=0\n");
}

// The text area's text against its background, and the labels over the skin against
// their white, read in every colour group; the spoken sentence and the link to continue
// read as drawn, under a dark style sheet too.
void TestReadability::windowReadsInEveryTheme()
{
    QFETCH(bool, dark);
    QFETCH(QString, styleSheet);
    QFETCH(QByteArray, configDat);
    if (dark) {
        // As Adwaita-dark gives it, with the tool-tip background the text area starts with.
        QPalette palette(QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
        palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
        palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
        palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
        palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
        // Set before the fixture starts, so the window's widgets are created under this palette.
        QApplication::setPalette(palette);
    }
    qApp->setStyleSheet(styleSheet);
    ReaderFixture reader(configDat.isEmpty() ? QByteArray() : configDat);
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    // Both the Active and the Inactive group must read, so the window stays readable when it loses
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QPalette text = w->reText->palette();
        QVERIFY2(Contrast::ratio(text.color(group, QPalette::Text), text.color(group, QPalette::Base)) >= Contrast::Readable,
                 qPrintable(text.color(group, QPalette::Text).name() + QLatin1String(" on ") + text.color(group, QPalette::Base).name()));
        QList<QWidget *> overSkin{w->Label1, w->chkWatchClipboard, w->gbAttrs};
        for (QLabel *label : w->gbAttrs->findChildren<QLabel *>())
            overSkin << label;
        for (QWidget *control : overSkin) {
            const QPalette palette = control->palette();
            // Each control's own background role is used rather than assuming Window.
            QVERIFY2(Contrast::ratio(palette.color(group, QPalette::WindowText), palette.color(group, control->backgroundRole()))
                         >= Contrast::Readable,
                     qPrintable(control->metaObject()->className() + QLatin1Char(' ') + palette.color(group, QPalette::WindowText).name()));
        }
    }
    // The spoken sentence, painted over the text area, and the offer to continue reading,
    // as they are drawn.
    w->reText->setPlainText(QStringLiteral("Read this sentence. Then this one."));
    // Characters 0 to 19 are exactly "Read this sentence.", 19 characters long.
    w->spokenText()->showSentence(0, 19);
    const QImage text = shown(w, w->reText->viewport());
    // Sampled two pixels in from the bottom-right corner, away from the short text in the top
    // left.
    const QColor textBackground = text.pixelColor(text.width() - 2, text.height() - 2);
    // The cursor rectangle at the document start is a thin bar on the first line; widening it by
    // 100 pixels covers the start of the sentence.
    const QRect sentence = w->reText->cursorRect(QTextCursor(w->reText->document())).adjusted(0, 0, 100, 0);
    const QColor italics = strongestInk(text, sentence, textBackground);
    QVERIFY2(Contrast::ratio(italics, textBackground) >= Contrast::Readable,
             qPrintable(italics.name() + QLatin1String(" on ") + textBackground.name()));
    w->lblStatus->showLink(QStringLiteral("continue"), QStringLiteral("Continue from sentence 1 of 2"));
    const QImage status = shown(w, w->lblStatus);
    // The middle of the right edge is taken as the label's background, clear of the link text on
    // its left.
    const QColor statusBackground = status.pixelColor(status.width() - 2, status.height() / 2);
    const QColor link = strongestInk(status, status.rect(), statusBackground);
    QVERIFY2(Contrast::ratio(link, statusBackground) >= Contrast::Readable,
             qPrintable(link.name() + QLatin1String(" on ") + statusBackground.name()));

    // A document's link, as it is drawn (a fixed dark blue vanished under a dark style sheet).
    w->reText->setHtml(QStringLiteral("<p><a href=\"https://example.org/\">WWWWWWWW</a></p>"));
    // The link is painted through an extra selection that appears after setHtml, hence the wait
    // for it.
    const auto linkShown = [w] {
        const QList<QTextEdit::ExtraSelection> shown = w->reText->extraSelections();
        return std::any_of(shown.cbegin(), shown.cend(), [](const QTextEdit::ExtraSelection &link) {
            return link.cursor.selectedText() == QLatin1String("WWWWWWWW");
        });
    };
    QTRY_VERIFY(linkShown());
    const QImage linked = shown(w, w->reText->viewport());
    const QColor linkBackground = linked.pixelColor(linked.width() - 2, linked.height() - 2);
    // Widened by 60 pixels to cover the eight W's.
    const QRect linkText = w->reText->cursorRect(QTextCursor(w->reText->document())).adjusted(0, 0, 60, 0);
    const QColor documentLink = strongestInk(linked, linkText, linkBackground);
    QVERIFY2(Contrast::ratio(documentLink, linkBackground) >= Contrast::Readable,
             qPrintable(documentLink.name() + QLatin1String(" on ") + linkBackground.name()));
    // The same link in the sentence being read, drawn slanted: once (not over its upright
    // letters) and as readable as upright (not in the document's blue).
    w->spokenText()->showSentence(0, 8);
    const QImage spokenLink = shown(w, w->reText->viewport());
    const int uprightInk = readableInk(linked, linkText, linkBackground);
    const int slantedInk = readableInk(spokenLink, linkText, linkBackground);
    // Worked example: with 1000 readable pixels upright, the slanted count must fall between 850
    // and 1150; drawing the link twice or in a dimmer colour moves it outside that range.
    QVERIFY2(qAbs(slantedInk - uprightInk) * 100 <= uprightInk * 15, qPrintable(QStringLiteral("%1 readable pixels slanted, %2 upright").arg(slantedInk).arg(uprightInk)));

    // The options window's plain labels, on its pages: white, or a style sheet's background.
    w->frmOptions()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w->frmOptions()));
    for (QLabel *label : w->frmOptions()->findChildren<QLabel *>()) {
        // Empty labels and those whose text starts with '<' are skipped.
        if (label->text().isEmpty() || label->text().startsWith(QLatin1Char('<')))
            continue;
        const QColor text = label->palette().color(QPalette::WindowText);
        // Without a style sheet the page is taken as white rather than read from the palette;
        // these labels need only a ratio of 3.0.
        const QColor page = styleSheet.isEmpty() ? QColor(Qt::white) : label->palette().color(label->backgroundRole());
        QVERIFY2(Contrast::ratio(text, page) >= 3.0, qPrintable(label->text() + QLatin1Char(' ') + text.name() + QLatin1String(" on ") + page.name()));
    }
    w->frmOptions()->hide();
}

void TestReadability::focusIsShown_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("control");
    const QString darkSheet = QStringLiteral("QWidget { background: #202124; color: #e8eaed }");
    for (const QString &sheet : {QString(), darkSheet}) {
        // Two sheets by six controls give twelve rows.
        for (const char *control : {"cbVoices", "brwToolbar", "tbRate", "tbVolume", "reText", "chkWatchClipboard"}) {
            QTest::addRow("%s, %s", sheet.isEmpty() ? "default style" : "dark style sheet", control)
                << sheet << QString::fromLatin1(control);
        }
    }
}

// A ring in the selection's colour around the control with the focus, drawn over the
// window: the check box's and the voice box's focus used not to show at all.
void TestReadability::focusIsShown()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, control);
    qApp->setStyleSheet(styleSheet);
    ReaderFixture reader;
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->activateWindow();
    // QApplication::focusWidget reports a widget only inside the active window, so activation must
    // come before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QHash<QString, QWidget *> controls{
        {QStringLiteral("cbVoices"), (w->cbVoices)}, {QStringLiteral("brwToolbar"), (w->brwToolbar)},
        {QStringLiteral("tbRate"), (w->tbRate)}, {QStringLiteral("tbVolume"), (w->tbVolume)},
        {QStringLiteral("reText"), (w->reText)}, {QStringLiteral("chkWatchClipboard"), (w->chkWatchClipboard)}};
    // The hash covers exactly the six names the data rows use.
    QWidget *focused = controls.value(control);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    // The whole central widget is grabbed because the ring lies outside the control's own
    // rectangle.
    const QImage window = w->centralWidget()->grab().toImage();
    const QPoint corner = focused->mapTo(w->centralWidget(), QPoint());
    const QColor highlight = w->palette().color(QPalette::Active, QPalette::Highlight);
    // Left of the control's middle and above it, on the ring's outer line.
    QCOMPARE(window.pixelColor(corner + QPoint(-2, focused->height() / 2)), highlight);
    // The second probe sits two pixels above the control's top, at its horizontal middle.
    QCOMPARE(window.pixelColor(corner + QPoint(focused->width() / 2, -2)), highlight);
}

// Under a style sheet the labels take the application's font, larger than the window's.
void TestReadability::sliderLabelsStayApart()
{
    // The same dark sheet as elsewhere; per the comment above, it changes the labels' font.
    qApp->setStyleSheet(QStringLiteral("QWidget { background: #202124; color: #e8eaed }"));
    ReaderFixture reader;
    QVERIFY(reader.start());
    const QList<QLabel *> labels = reader.window()->gbAttrs->findChildren<QLabel *>();
    QRect speed;
    QRect volume;
    for (const QLabel *label : labels) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        // The label is taken to centre its text: for example, a label 80 pixels wide with text 50
        // wide gives text starting at its x plus 15.
        const QRect text(label->x() + (label->width() - width) / 2, label->y(), width, label->height());
        if (label->text() == QLatin1String("Speed"))
            speed = text;
        else if (label->text() == QLatin1String("Volume"))
            volume = text;
    }
    QVERIFY(!speed.isNull() && !volume.isNull());
    // At least two clear pixels must separate the two words.
    QVERIFY2(speed.right() + 2 < volume.left(), qPrintable(QStringLiteral("%1 %2").arg(speed.right()).arg(volume.left())));
    // Both texts must also stay inside the group box, not only apart from each other.
    QVERIFY(speed.left() >= 0);
    QVERIFY(volume.right() < reader.window()->gbAttrs->width());
}

LECTERN_TEST_MAIN(TestReadability, NeedsDisplay | SpeaksWithStandIn)

#include "tst_readability.moc"
