// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening a drive or a disc image with libcdio, for the CD layer's own
// files: the driver is chosen by the file's kind, and libcdio's warnings
// about empty drives are kept quiet.

#include <QString>

#include <cdio/cdio.h>

namespace corvane::cd {

// A libcdio handle on the drive or image (free it with cdio_destroy), or
// nullptr when it cannot be opened.
CdIo_t *openCdio(const QString &source);

} // namespace corvane::cd
