// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdControl.h"

namespace corvane::cd {

CdControl::~CdControl() = default;

} // namespace corvane::cd
