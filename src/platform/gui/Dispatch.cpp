#include "platform/gui/Dispatch.h"

#include "platform/gui/Application.h"

#include <QCoreApplication>
#include <QTimer>
#include <iostream>
#include <stdexcept>

namespace {

void Handle(std::exception& Error) {
  if (Application)
    Application->HandleException(Error);
  else
    std::cerr << Error.what() << '\n';
}

} // namespace

void Report_Exception(std::exception_ptr Error) noexcept {
  try {
    try {
      std::rethrow_exception(Error);
    } catch (std::exception& Known) {
      Handle(Known);
    } catch (...) {
      std::runtime_error Unknown("Exception of unknown type");
      Handle(Unknown);
    }
  } catch (...) {
    // The handler itself failed: nothing is left to tell but standard error.
    std::cerr << "Exception in the exception handler\n";
  }
}

void Report_Exception_Later(std::exception_ptr Error) noexcept {
  try {
    QTimer::singleShot(0, QCoreApplication::instance(), [Error] { Report_Exception(Error); });
  } catch (...) {
    Report_Exception(Error);
  }
}
