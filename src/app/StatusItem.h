#pragma once
// The application's item in the system tray: one square icon, no menu; a
// click is reported as clicked(). Where the desktop offers no tray (no
// StatusNotifier host, the offscreen platform) the item keeps its image name
// and shows nothing, and the application carries on without it.

#include <QObject>
#include <QString>

class QSystemTrayIcon;

class StatusItem : public QObject
{
    Q_OBJECT
public:
    static const QString connectedImage;    // "statusbar-connected-icon"
    static const QString disconnectedImage; // "statusbar-disconnected-icon"

    explicit StatusItem(const QString &imageName, QObject *parent = nullptr);
    ~StatusItem() override;

    void setImage(const QString &imageName);
    QString imageName() const { return m_imageName; }

    // Whether the item is shown in a tray.
    bool isInTray() const;

signals:
    void clicked();

private:
    QString m_imageName;
    QSystemTrayIcon *m_trayIcon = nullptr;
};
