#pragma once

class QWidget;

namespace TabOrder {

// Chains the keyboard focus through the controls below container: on each
// parent by ascending TabOrder (unnumbered ones after, in creation order),
// a container's controls directly after the container itself. Returns the
// first control of the chain that Tab reaches, or none.
QWidget *apply(QWidget *container);

} // namespace TabOrder
