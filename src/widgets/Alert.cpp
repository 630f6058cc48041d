#include "widgets/Alert.h"

#include "widgets/AppImages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

Alert::Responder &currentResponder()
{
    static Alert::Responder current;
    return current;
}

std::function<void()> &currentFlushHook()
{
    static std::function<void()> current;
    return current;
}

QStringList buttonTitlesOf(const AlertRequest &request)
{
    if (!request.buttonTitles.isEmpty())
        return request.buttonTitles;
    // An alert always has a way out.
    return {Alert::okButtonTitle()};
}

// The informative label of a message box takes its format from its text, so
// it is set to plain text by hand, as every other label of the box.
void makeAllLabelsPlain(QMessageBox &box)
{
    const auto labels = box.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->pixmap().isNull())
            label->setTextFormat(Qt::PlainText);
    }
}

int runMessageBox(const AlertRequest &request, QWidget *parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    if (const QIcon icon = AppImages::icon(request.iconName); !request.iconName.isEmpty() && !icon.isNull())
        box.setIconPixmap(icon.pixmap(QSize(64, 64), box.devicePixelRatioF()));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.messageText);
    // Desktops without a window title show none; others name the alert by it.
    box.setWindowTitle(request.messageText);
    if (!request.informativeText.isEmpty())
        box.setInformativeText(request.informativeText);
    makeAllLabelsPlain(box);

    const QStringList titles = buttonTitlesOf(request);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        buttons.append(box.addButton(titles.at(i), role));
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.setEscapeButton(buttons.size() > 1 ? buttons.at(1) : buttons.first());

    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    return index < 0 ? Alert::noAnswer : int(index);
}

} // namespace

QString Alert::okButtonTitle()
{
    // Qt's own translation of the platform's OK button.
    return QCoreApplication::translate("QPlatformTheme", "OK");
}

int Alert::run(const AlertRequest &request, QWidget *parent)
{
    if (const auto &flush = currentFlushHook())
        flush();
    if (const Responder &answer = currentResponder())
        return answer(request);
    return runMessageBox(request, parent);
}

void Alert::setResponder(Responder responder)
{
    currentResponder() = std::move(responder);
}

void Alert::setFlushHook(std::function<void()> hook)
{
    currentFlushHook() = std::move(hook);
}
