/*
 * Answers a request for files either from the installed responder or from a modal QFileDialog,
 * which is built, run and deleted within the one call.
 */
#include "widgets/OpenPanel.h"

#include <QFileDialog>
#include <QPointer>

namespace {

OpenPanel::Responder &responder()
{
    static OpenPanel::Responder instance;
    return instance;
}

} // namespace

void OpenPanel::setResponder(Responder replacement)
{
    responder() = std::move(replacement);
}

QList<QUrl> OpenPanel::run(const OpenPanelRequest &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    // exec() runs its own event loop, in which the parent may be destroyed and take the dialog
    // with it; the QPointer then turns null and the result is empty.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Directories win over multiple selection when both are asked for.
    dialog->setFileMode(request.canChooseDirectories      ? QFileDialog::Directory
                        : request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    if (request.showsHiddenFiles)
        filters |= QDir::Hidden;
    dialog->setFilter(filters);
    dialog->setSizeGripEnabled(true);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return {};
    const QList<QUrl> urls = chosen ? dialog->selectedUrls() : QList<QUrl>{};
    delete dialog;
    return urls;
}
