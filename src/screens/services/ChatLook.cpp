/*
 * Maps a chat status and a set of texts to what the tab shows, and decides when a typing notice is
 * due. chatLook() and chatTypingLine() depend on their arguments alone; TalkingRule keeps one time
 * between calls and takes the current time from its caller.
 */
#include "screens/services/ChatLook.h"

#include "core/texts/LocalisedStrings.h"

ChatLookTexts ChatLookTexts::localised()
{
    // Filled by position: the members are all QString, so a swapped pair would compile and show
    // the wrong text.
    return {LocalisedStrings::chatConnectedLabel(),       LocalisedStrings::chatDisconnectedLabel(),
            LocalisedStrings::chatCallingLabel(),         LocalisedStrings::chatEndButtonTitle(),
            LocalisedStrings::chatStartCallButtonTitle(), LocalisedStrings::chatTextInputPlaceholder(),
            LocalisedStrings::chatStartInfoText(),        LocalisedStrings::chatConnectInfoText()};
}

ChatLook chatLook(std::optional<ChatStatus> status, const QString &peerName, const ChatLookTexts &texts)
{
    ChatLook look;
    if (status == ChatStatus::OnCall) {
        look.kind = ChatLookKind::Connected;
        look.isConnected = true;
        look.statusText = texts.connectedLabel;
        look.buttonTitle = texts.endButtonTitle;
        look.inputEnabled = true;
        look.placeholder = texts.inputPlaceholder;
        // replace() works in place, so it runs on a copy of the shared text.
        look.helpText = QString(texts.connectInfoText).replace(QStringLiteral("{name}"), peerName);
        return look;
    }
    look.placeholder = texts.disconnectedLabel;
    look.helpText = texts.startInfoText;
    if (status == ChatStatus::OutGoingCall) {
        look.kind = ChatLookKind::Calling;
        look.isCalling = true;
        look.statusText = texts.callingLabel;
        look.buttonTitle = texts.endButtonTitle;
        return look;
    }
    look.statusText = texts.disconnectedLabel;
    look.buttonTitle = texts.startCallButtonTitle;
    return look;
}

QString chatTypingLine(bool connected, bool talkingThem, const QString &userThem, const QString &peerName,
                       const QString &activeText)
{
    if (!connected || !talkingThem)
        return {};
    return (userThem.isEmpty() ? peerName : userThem) + QLatin1Char(' ') + activeText;
}

std::optional<bool> TalkingRule::update(bool isConnected, bool fieldIsEmpty, qint64 nowMs)
{
    if (!isConnected)
        return std::nullopt;
    const qint64 elapsed = nowMs - m_lastMs;
    // Moved on at every connected check, also one that sends nothing, so quick typing keeps
    // postponing the notice. From a start at 0, edits at 400 and 900 give nothing; one at 1900 has
    // 1000 elapsed and gives true.
    m_lastMs = nowMs;
    if (fieldIsEmpty)
        return false;
    if (elapsed >= minimumIntervalMs)
        return true;
    return std::nullopt;
}
