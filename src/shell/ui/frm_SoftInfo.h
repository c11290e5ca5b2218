#pragma once
// The about box: product, version, the bus library and component versions, the last connection.

#include <QDialog>

namespace kv {

class frm_SoftInfo : public QDialog {
    Q_OBJECT
public:
    explicit frm_SoftInfo(QWidget* eltern = nullptr);
};

} // namespace kv
