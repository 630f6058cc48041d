#pragma once
// The screen over a content screen while an application error stands (no
// network, the agent link lost): a picture, the error's title (red, 18
// semibold) and its message, under a ClickCapture that swallows every click.
// The presenter sets `error` before it loads the view; the texts are set
// once, when the view loads (the message label stays empty for an error
// without a message). Both texts show as plain text.

#include "core/AppError.h"
#include "screens/ViewController.h"

#include <QPointer>

#include <optional>

class ClickCapture;
class QLabel;

class GlobalErrorController : public ViewController
{
    Q_OBJECT
public:
    explicit GlobalErrorController(const SceneRegistry &scenes, QWidget *parent = nullptr);

    QLabel *errorImageView() const { return m_errorImageView; }
    QLabel *errorTitle() const { return m_errorTitle; }
    QLabel *errorInfo() const { return m_errorInfo; }
    ClickCapture *clickCapture() const { return m_clickCapture; }

    std::optional<AppErrorObject> error;

    void viewDidLoad() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildScene();
    void setup();

    QPointer<QLabel> m_errorImageView;
    QPointer<QLabel> m_errorTitle;
    QPointer<QLabel> m_errorInfo;
    QPointer<ClickCapture> m_clickCapture;
};
