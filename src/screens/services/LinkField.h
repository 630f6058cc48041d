#pragma once
// One camera link, shown as plain text on one line. A click opens it with
// the system's handler, but only when it is an absolute http or https URL
// with a host; such a link looks like one. Any other link (rtsp, file,
// script, no host) is shown as plain text and a click does nothing.

#include <QLabel>
#include <QUrl>

#include <optional>

class LinkField : public QLabel
{
    Q_OBJECT
public:
    LinkField(const QUrl &url, const QString &text, QWidget *parent = nullptr);

    std::optional<QUrl> url;
    bool opensOnClick() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
