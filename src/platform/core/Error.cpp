// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Error.h"

namespace corvane {

Error::Error(int number, const QString &description, const QString &source)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description),
      m_source(source)
{
}

} // namespace corvane
