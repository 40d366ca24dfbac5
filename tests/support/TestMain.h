#pragma once

#include "QmlTestLoader.h"
#include "TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

// Like QTEST_MAIN, but the process gets an isolated home before the
// application object exists (see TestHome), and its windows a scene graph
// that the platform can draw (see chooseSceneGraph).
#define BREVANTA_TEST_MAIN(TestObject)                                         \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        brevanta::test::TestHome home;                                         \
        QApplication::setAttribute(Qt::AA_Use96Dpi, true);                     \
        QApplication app(argc, argv);                                          \
        brevanta::test::chooseSceneGraph();                                    \
        TestObject tc;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                             \
        return QTest::qExec(&tc, argc, argv);                                  \
    }

// For tests of code that needs no GUI (the libraries).
#define BREVANTA_TEST_GUILESS_MAIN(TestObject)                                 \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        brevanta::test::TestHome home;                                         \
        QCoreApplication app(argc, argv);                                      \
        TestObject tc;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                             \
        return QTest::qExec(&tc, argc, argv);                                  \
    }
