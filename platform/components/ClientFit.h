#pragma once

class TForm;

namespace ClientFit {

// Fits the form's client area to its controls: the bounding box of the
// visible controls on the client area becomes the client area, the controls
// moving so that the box begins at its top-left corner. A form without
// visible controls keeps its size.
void fitToControls(TForm &form);

} // namespace ClientFit
