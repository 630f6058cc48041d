/*
 * Builds complete HTML pages as UTF-8 bytes, without keeping any state between calls. Each public
 * function prepares a title and a body fragment and hands them to page, which adds the shared
 * frame and style sheet. The release notes take their wording from notesTexts, so both languages
 * share one layout.
 */
#include "NotesPages.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sim::NotesPages {

namespace {

// The look every page shares. The heading sits on a pale green band.
// Headings are paragraphs of a class: Qt's text browser sizes <h1>..<h6>
// by its own steps whatever the style sheet says.
constexpr char16_t styleSheet[] =
    u"body { font-family: sans-serif; font-size: 13px; color: #202020; margin: 10px; }"
    u" p.title { font-size: 17px; font-weight: bold; color: #0a1f44; background-color: #e4f2e7;"
    u" margin: 0 0 8px 0; }"
    u" p.section { font-size: 14px; font-weight: bold; color: #0a1f44; margin: 12px 0 4px 0; }"
    u" li { margin-bottom: 4px; }"
    u" p.aside { font-size: 11px; color: #5a5a5a; margin-top: 14px; }";

// Escapes the title but inserts language and body as they are, so callers pass a plain title and a
// finished HTML body. All four values go into one arg() call, which replaces the markers in a
// single pass: a %1 inside the body stays as text.
QByteArray page(const QString &language, const QString &title, const QString &body)
{
    const QString html = u"<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
                         u"<title>%2</title>\n<style>%3</style>\n</head>\n<body>\n%4</body>\n</html>\n"_s.arg(
                             language, title.toHtmlEscaped(), QString::fromUtf16(styleSheet), body);
    return html.toUtf8();
}

// Escapes the items itself, so they are given as plain text; escaping them beforehand would show
// entities such as &amp; on the page.
QString list(const QStringList &items)
{
    QString html = u"<ul>\n"_s;
    for (const QString &item : items)
        html += u"<li>"_s + item.toHtmlEscaped() + u"</li>\n"_s;
    return html + u"</ul>\n"_s;
}

// The texts of the release notes in one language.
struct NotesTexts {
    QString language;
    QString titleSuffix;
    QString summary;
    QString newHeading;
    QStringList newItems;
    QString fixedHeading;
    QStringList fixedItems;
    QString aside;
    QString downloadLink;
};

// The values fill NotesTexts by position, so both returns must keep the order of its fields. Most
// of these are plain strings, and swapping two would still compile.
NotesTexts notesTexts(bool chinese)
{
    if (chinese) {
        return {u"zh-Hans"_s,
                u" 发行说明"_s,
                u"此版本让加入网络和与同伴协作更加顺畅。"_s,
                u"新功能"_s,
                {u"粘贴邀请链接即可加入 ZAN，链接会先经过检查再发送。"_s, u"聊天通话时可以看到对方正在输入。"_s,
                 u"收到的文件以安全的名称保存在“下载”文件夹中。"_s, u"电源按钮一眼就能看出代理是否已开启。"_s},
                u"修复"_s,
                {u"代理重新连接后，“无网络”提示会再次正确显示。"_s,
                 u"在电源关闭后的两秒内再次关闭电源时，提示不再丢失。"_s},
                u"这些说明由模拟代理 zan-agent-sim 在本机提供，用于在没有网络的情况下试用 ZAN Connect。"_s,
                u"下载页面"_s};
    }
    return {u"en"_s,
            u" release notes"_s,
            u"This release makes joining a network and working with your peers smoother."_s,
            u"What's new"_s,
            {u"Join a ZAN by pasting its invite link; the link is checked before it is sent."_s,
             u"Chat calls show when the other side is typing."_s,
             u"Files you receive keep their names, made safe, in your Downloads folder."_s,
             u"The power button shows at a glance whether the agent is on."_s},
            u"Fixed"_s,
            {u"The no-network message shows again after the agent reconnects."_s,
             u"Switching the power off again within two seconds no longer loses the message."_s},
            u"These notes are served by zan-agent-sim, the stand-in agent, on this machine, for trying "
            u"ZAN Connect without a network."_s,
            u"Download page"_s};
}

} // namespace

// The name is escaped for the body but passed plain to page, which escapes it for the title;
// escaping it twice would show in the window title. The version also goes into the link unescaped,
// which is why it must already be limited to harmless characters.
QByteArray releaseNotes(const QString &version, bool chinese)
{
    const NotesTexts texts = notesTexts(chinese);
    const QString name = u"ZAN Connect "_s + version;
    // The list markup goes in as %4 and %6 and must not be escaped again. The summary, headings
    // and aside are inserted as they are, so a new text containing < or & has to be written as
    // HTML. The link has no host, so it leads back to whichever server and port delivered the
    // page.
    const QString body =
        u"<p class=\"title\">%1</p>\n<p>%2</p>\n<p class=\"section\">%3</p>\n%4<p class=\"section\">%5</p>\n%6<p class=\"aside\">%7 <a href=\"%8\">%9</a></p>\n"_s
            .arg(name.toHtmlEscaped(), texts.summary, texts.newHeading, list(texts.newItems), texts.fixedHeading,
                 list(texts.fixedItems), texts.aside, u"/download/zan-connect-"_s + version + u".pkg"_s,
                 texts.downloadLink);
    return page(texts.language, name + texts.titleSuffix, body);
}

// Takes no version, so the same page answers for whichever package was asked for. The page is
// marked as English, and the Chinese paragraph carries its own lang attribute.
QByteArray download()
{
    return page(
        u"en"_s, u"ZAN Connect download"_s,
        u"<p class=\"title\">Nothing to download</p>\n<p>This address belongs to zan-agent-sim, the stand-in agent. "
        u"It offers an upgrade so that the update banner can be tried, but it has no installer to give.</p>\n"
        u"<p lang=\"zh-Hans\">此地址属于模拟代理 zan-agent-sim。它提供升级只是为了试用更新横幅，并没有可下载的安装程序。</p>\n"_s);
}

QByteArray notFound()
{
    return page(u"en"_s, u"Not found"_s,
                u"<p class=\"title\">Not found</p>\n<p>The stand-in agent serves no page here.</p>\n"_s);
}

QByteArray badRequest()
{
    return page(u"en"_s, u"Bad request"_s,
                u"<p class=\"title\">Bad request</p>\n<p>That was not a request this server understands.</p>\n"_s);
}

QByteArray methodNotAllowed()
{
    return page(u"en"_s, u"Method not allowed"_s,
                u"<p class=\"title\">Method not allowed</p>\n<p>Only GET and HEAD are served.</p>\n"_s);
}

} // namespace sim::NotesPages
