/*
 * Loads the release notes over the network and shows them in a text browser above the Close
 * button. viewDidLoad() builds the views, asks the update checker for the address and hands a web
 * address to load(); the reply ends in finished(), which shows the body or calls showFailure().
 * Either way notesLoaded() then reports the result. m_url keeps the requested address, which
 * serves both the failure log line and the resolving of relative links.
 */
#include "screens/ReleaseNotesController.h"

#include "platform/SystemLog.h"
#include "core/UpdateChecker.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/WebLinks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The gap under the button, its height and the gap above it: 44 points kept free at the bottom.
constexpr qreal closeArea = 10 + 24 + 10;
// White above the notes, so that a band at the page's top (a heading's
// background) stands clear of the popover's rounded top edge.
constexpr qreal topInset = 12;
} // namespace

NotesBrowser::NotesBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // With link opening off, a click just emits anchorClicked, so the browser does not replace the
    // notes with the link's target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

QVariant NotesBrowser::loadResource(int, const QUrl &)
{
    // The text document asks here for images and style sheets. An empty answer means that none is
    // read, neither from the network nor from disk.
    return {};
}

ReleaseNotesController::ReleaseNotesController(const SceneRegistry &scenes, QWidget *parent)
    : PopoverContentViewController(scenes, parent)
{
}

ReleaseNotesController::~ReleaseNotesController() = default;

QNetworkRequest ReleaseNotesController::notesRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // The time-out runs while no data moves, so a slow but steady download may take longer than
    // timeoutMs in all.
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QString ReleaseNotesController::withoutScripts(const QString &html)
{
    // The first alternative takes a whole element with its content and is tried first; the second
    // takes a lone or self-closing tag. The lazy match stops at the nearest end tag, so
    // "<script>a</script>text<script>b</script>" leaves "text".
    static const QRegularExpression script(u"<script\\b[^>]*>.*?</script\\s*>|<script\\b[^>]*/?>"_s,
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QString text = html;
    return text.remove(script);
}

void ReleaseNotesController::viewDidLoad()
{
    PopoverContentViewController::viewDidLoad();
    const qreal w = width();
    const qreal h = height();
    m_container = new QWidget(this);
    m_container->setObjectName(u"webviewContainer"_s);
    // With a height of 400 the container gets 400 - 44 - 12 = 344 points, starting 44 above the
    // bottom. The lower bound of 0 prevents a negative height in a very small popover.
    Frames::setFrame(m_container, QRectF(0, closeArea, w, std::max<qreal>(0, h - closeArea - topInset)));
    Autoresizing::setMask(m_container, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    m_webview = new NotesBrowser(m_container);
    m_webview->setObjectName(u"webview"_s);
    Frames::setFrame(m_webview, QRectF(0, 0, m_container->width(), m_container->height()));
    Autoresizing::setMask(m_webview, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    connect(m_webview, &QTextBrowser::anchorClicked, this, &ReleaseNotesController::openLink);

    const UpdateChecker *checker = services().updateChecker;
    // Without a checker or an address the view stays empty, and notesLoaded() is not emitted.
    const std::optional<QUrl> url = checker ? checker->getReleaseNotesURL() : std::nullopt;
    if (!url)
        return;
    if (!WebLinks::isWebURL(*url)) {
        const QString line = u"releasenotes: not loaded, not a web address: "_s + url->toString();
        SystemLog::write(line);
        services().log(line);
        return;
    }
    load(*url);
}

void ReleaseNotesController::load(const QUrl &url)
{
    m_url = url;
    m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(notesRequest(url));
    // Stops an oversized download while it is running. abort() makes the reply emit finished, so
    // this case also ends in showFailure().
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxNotesBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void ReleaseNotesController::finished(QNetworkReply *reply)
{
    // The reply is still emitting its signal here, so it must not be deleted directly.
    reply->deleteLater();
    // Gives 0 when there is no HTTP status, for instance after a failed connection; the error
    // check covers that case.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400) {
        showFailure(reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    // The limit is checked again on the body itself, because progress reports come at intervals
    // and need not show each byte count.
    if (body.size() > maxNotesBytes) {
        showFailure(u"too large"_s);
        return;
    }
    // Lower case lets "Text/HTML; charset=utf-8" match "html". A missing type is treated as HTML,
    // and any other type is shown as plain text, tags included.
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    const QString text = QString::fromUtf8(body);
    if (type.isEmpty() || type.contains(u"html"_s))
        m_webview->setHtml(withoutScripts(text));
    else
        m_webview->setPlainText(text);
    emit notesLoaded(true);
}

void ReleaseNotesController::showFailure(const QString &why)
{
    const QString line = u"releasenotes: could not load "_s + m_url.toString() + u": "_s + why;
    SystemLog::write(line);
    services().log(line);
    m_webview->setPlainText(LocalisedStrings::releaseNotesLoadFailed());
    emit notesLoaded(false);
}

void ReleaseNotesController::openLink(const QUrl &link)
{
    // A relative link has no host of its own: "faq.html" in notes at /notes/1.html becomes
    // /notes/faq.html on the same host.
    const QUrl target = link.isRelative() ? m_url.resolved(link) : link;
    if (!WebLinks::open(target))
        SystemLog::write(u"releasenotes: link not opened: "_s + target.toString());
}
