#pragma once
// Makes the QR encoder component known to the component registry under its class name.

namespace eng {

void RegisterMediaTypes();

}  // namespace eng
