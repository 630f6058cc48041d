#pragma once
// The words of the prompt for a file that a remote peer offers.

#include <QString>

class TransferDetails;

namespace OfferPrompt {

// The peer's name, the words "would like to send you", the file's name as
// it will be saved and its total size in parentheses, then "?". A size that
// cannot be true is left out with its parentheses.
QString informativeText(const TransferDetails &offer);

} // namespace OfferPrompt
