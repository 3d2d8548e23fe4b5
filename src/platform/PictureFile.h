#pragma once

#include "platform/Jpeg.h"

#include <QSize>
#include <QString>

namespace vardolin {

// A picture file in any format the program reads (JPEG, PNG, …), decoded
// within pictureMemoryBudget and no larger than `fitInto` needs, its
// proportions kept. A JPEG is scaled while it is decoded; another format is
// refused from its header's size when decoding it whole would need more
// than the budget. A missing file or one that is no picture gives a null
// image with a Danish errorText and tooLarge false.
DecodedJpeg decodePictureFile(const QString& path, QSize fitInto);

} // namespace vardolin
