#pragma once

#include <QIcon>

namespace vardolin {

// The pictures of the ribbon's buttons, drawn by the program itself so that
// they look the same on every desktop and need no icon theme.
enum class Glyph {
    Document,
    List,
    Printer,
    Pages,      // a stack of sheets
    Eye,
    Globe,
    Person,
    People,
    Box,
    Parcel,
    Folder,
    Truck,
    Calendar,
    Envelope,
    BarChart,
    LineChart,
    Gear,
    Export,
    Download,
    ReturnArrow,
    Building,
    Link,
    Film,
    Book,
    Disk,
    Coins,
    Sort,
    Info,
    House,
    Newspaper,
    Refresh,
    Shelves,
    Invoice,
    Contract,   // a document with a seal
};

// A small sign in the lower right corner.
enum class Badge { None, Plus, Minus, Print };

// The button picture at 32×32 (sharp on high-density screens).
QIcon ribbonIcon(Glyph glyph, Badge badge = Badge::None);

// The application button's picture.
QIcon applicationIcon();

} // namespace vardolin
