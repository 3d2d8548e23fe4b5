#pragma once

#include "masterdata/PackageMemberPicker.h"

namespace vardolin {

class OrderEditorModule;

// The package editor's pick list opens the order screen's add-item dialog
// in its package mode, with the order screen's cover count.
class PackageMemberLinks final : public PackageMemberDialogLink {
public:
    explicit PackageMemberLinks(OrderEditorModule& orders) : orders_(orders) {}

    QString takeCoverCount() override;
    QList<PackageMemberLine> pickMember(const PackageMemberRequest& request) override;

private:
    OrderEditorModule& orders_;
};

} // namespace vardolin
