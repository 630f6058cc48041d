#pragma once
// One camera link, shown as plain text on one line. A click opens it with
// the system's handler, but only when it is an absolute http, https, rtsp
// or rtsps URL with a host (CameraLinks::opensOnClick); such a link looks
// like one. Any other link (file, script, no host) is shown as plain text
// and a click does nothing. Made
// narrower than its text, it shows the text cut in the middle and the whole
// link as its tool tip.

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
    // The text as drawn at the field's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
