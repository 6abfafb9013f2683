// The program kyt: the application object and its run.
#include "kyt_app.h"

int main(int argc, char** argv) {
  CKytApp app;
  return classlib::RunApplication(app, argc, argv);
}
