/*
 * Checks that the filter model gathers photo formats and camera names into two separate lists,
 * upper-cased and free of repeats. Each test feeds a fresh model, by single adds or by a list
 * assigned from QML, and compares the list with the names that signal spies recorded. An add emits
 * its signal just for a name that is new, while a whole-list write emits nothing.
 */
#include "hub/CFilterModel.h"
#include "TestMain.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

class TestFilterModel : public QObject
{
    Q_OBJECT

    static QStringList names(const QSignalSpy& spy)
    {
        QStringList out;
        // Serves both spies, because both signals carry the added name as their first argument.
        for (const QList<QVariant>& args : spy)
            out << args.at(0).toString();
        return out;
    }

private slots:
    void formatsAreUpperCasedAndUnique()
    {
        CFilterModel model;
        QSignalSpy added(&model, &CFilterModel::sigAddformatlist);
        QSignalSpy cameras(&model, &CFilterModel::sigAddcameralist);
        // Five suffixes leave two entries: "JPG" and "Png" repeat earlier ones once upper-cased,
        // and the empty one is skipped.
        for (const char* suffix : {"jpg", "JPG", "png", "", "Png"})
            model.addFormat(QString::fromLatin1(suffix));
        QCOMPARE(names(added), (QStringList{"JPG", "PNG"}));
        QCOMPARE(model.formatlist(), (QStringList{"JPG", "PNG"}));
        QCOMPARE(cameras.count(), 0);
        QVERIFY(model.cameralist().isEmpty());
    }

    void camerasLikewise()
    {
        CFilterModel model;
        QSignalSpy added(&model, &CFilterModel::sigAddcameralist);
        // "None" stands for a file without EXIF data; names keep their
        // regular-expression characters, the filter bar escapes them.
        for (const char* camera : {"", "None", "Canon EOS 5D (II)", "NONE", "canon eos 5d (ii)", "C+ 1.2|b"})
            model.addCamera(QString::fromLatin1(camera));
        QCOMPARE(names(added), (QStringList{"NONE", "CANON EOS 5D (II)", "C+ 1.2|B"}));
        QCOMPARE(model.cameralist(), (QStringList{"NONE", "CANON EOS 5D (II)", "C+ 1.2|B"}));
        QVERIFY(model.formatlist().isEmpty());
    }

    void writingAListFromQml()
    {
        CFilterModel model;
        model.addFormat("jpg");
        QSignalSpy formats(&model, &CFilterModel::sigAddformatlist);
        QSignalSpy cameras(&model, &CFilterModel::sigAddcameralist);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("filters", &model);
        // The expression's value is that of its last statement, so the result is the list read
        // back through QML.
        QQmlExpression write(engine.rootContext(), nullptr, "filters.cameralist = ['A', 'B']; filters.cameralist");
        const QVariant result = write.evaluate();
        QVERIFY2(!write.hasError(), qPrintable(write.error().toString()));
        QCOMPARE(result.toStringList(), (QStringList{"A", "B"}));
        QCOMPARE(model.cameralist(), (QStringList{"A", "B"}));
        QCOMPARE(model.formatlist(), (QStringList{"JPG"}));
        // Both spies were attached after addFormat, so the signal for "jpg" is not in this count.
        QCOMPARE(formats.count() + cameras.count(), 0);
        // Written names count as met.
        model.addCamera("a");
        QCOMPARE(cameras.count(), 0);
        model.addCamera("c");
        QCOMPARE(model.cameralist(), (QStringList{"A", "B", "C"}));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestFilterModel)
#include "tst_filtermodel.moc"
