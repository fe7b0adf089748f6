// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/LastEntries.h"

namespace corvane::entry {

// Forgets the remembered answers when another catalogue path comes in; the same path keeps them.
void LastEntries::useCatalogue(const QString &catalogue)
{
    if (catalogue == m_catalogue)
        return;
    m_answers.clear();
    m_catalogue = catalogue;
}

} // namespace corvane::entry
