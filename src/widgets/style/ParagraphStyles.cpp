/*
 * Builds a text option that holds horizontal centring and word wrap.
 */
#include "widgets/style/ParagraphStyles.h"

namespace ParagraphStyles {

QTextOption centerAlign()
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

} // namespace ParagraphStyles
