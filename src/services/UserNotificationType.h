#pragma once
// The kinds of user notification the peer services raise: an offered file
// and an incoming chat call. They are the hub's and the shell's own notion,
// not words of the agent.

enum class UserNotificationType { FileTransfer, ChatCalling };
