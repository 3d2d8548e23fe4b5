#pragma once

#include "documents/ReportTemplate.h"

#include <memory>

namespace vardolin {

// The layouts the program carries itself: the packing slip and the
// invoice-period report (A4, millimetres, DejaVu Sans).
std::shared_ptr<const ReportTemplate> packingSlipLayout();
std::shared_ptr<const ReportTemplate> invoicePeriodLayout();

// Reads a layout the program carries as text, under a name beginning ":".
// Such a layout always reads.
std::shared_ptr<const ReportTemplate> builtInLayout(const char* content, const char* name);

} // namespace vardolin
