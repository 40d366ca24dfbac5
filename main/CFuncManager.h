#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QQmlEngine;
struct SImageInfo;

// The root of the back end: creates the workers and the library hub, publishes
// them to QML and keeps the records of every file imported during the run.
class CFuncManager : public QObject
{
    Q_OBJECT

public:
    explicit CFuncManager(QObject* parent = nullptr);
    ~CFuncManager() override;

    // Publishes the back end to the engine; called once, before main.qml loads.
    void registerQml(QQmlEngine* engine);

    Q_INVOKABLE QString currentPath() const;
    Q_INVOKABLE QString getImageToList(int index) const;
    Q_INVOKABLE int getImageCount() const;

private:
    std::vector<std::unique_ptr<SImageInfo>> m_imageInfos; // only grows; freed at exit
};
