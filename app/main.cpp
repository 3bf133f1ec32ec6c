// Hands the command line to nrMain, whose result becomes the exit status.
int nrMain(int argc, char** argv);
int main(int argc, char** argv) { return nrMain(argc, argv); }
