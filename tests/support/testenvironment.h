#pragma once

#include "application.h"

#include <QString>
#include <QtTest>

// What a test needs from the machine; checked before the application object is made,
// so a missing X server or sound server is a clear failure, never a silent skip. Declared
// in the test's LECTERN_TEST_MAIN line alone: the build reads it from there.
enum TestNeed {
    NeedsNothing = 0,
    NeedsDisplay = 1, // the X server; without it the test runs offscreen
    NeedsAudio = 2, // plays into the null sink or listens to it
    NeedsSessionBus = 4, // the test run's own D-Bus session bus
    SpeaksWithStandIn = 8 // every voice is the stand-in engine's (standinengine.h)
};

namespace TestEnvironment {

// Takes the settings (DISPLAY, PULSE_SERVER...) of the test desktop CTest gave the test,
// where it gave one (scripts/with-desktop.sh); what the test's own run set otherwise stays.
void enterGivenDesktop();

// Empty when everything `needs` asks for is there; otherwise why not.
QString missing(int needs);

// The directory holding the built programs and assets (build/bin), ending with '/'.
QString binDir();

// The null sink the test run plays into; its monitor records what was heard.
QString sinkName();

// Makes the stand-in engine's voices the only ones (defined with the stand-in engine).
void useStandInVoices();

} // namespace TestEnvironment

// Like QTEST_MAIN, but first checks the test's needs.
#define LECTERN_TEST_MAIN(TestObject, needs)                                          \
    LECTERN_TEST_MAIN_WITH(TestObject, needs, QApplication app(argc, argv))

// The same with the programs' own application object, which reports errors that
// escape event handlers.
#define LECTERN_TEST_MAIN_APPLICATION(TestObject, needs)                              \
    LECTERN_TEST_MAIN_WITH(TestObject, needs, Application app(argc, argv, QStringLiteral(#TestObject)))

#define LECTERN_TEST_MAIN_WITH(TestObject, needs, makeApplication)                   \
    int main(int argc, char *argv[])                                                  \
    {                                                                                 \
        TestEnvironment::enterGivenDesktop();                                         \
        const QString why = TestEnvironment::missing(needs);                          \
        if (!why.isEmpty()) {                                                         \
            fprintf(stderr, "FAIL! %s: %s\n", #TestObject, qPrintable(why));          \
            return 1;                                                                 \
        }                                                                             \
        if (!((needs) & NeedsDisplay))                                                \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                  \
        makeApplication;                                                              \
        if constexpr (((needs) & SpeaksWithStandIn) != 0)                             \
            TestEnvironment::useStandInVoices();                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                      \
        TestObject tc;                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                    \
        return QTest::qExec(&tc, argc, argv);                                         \
    }
