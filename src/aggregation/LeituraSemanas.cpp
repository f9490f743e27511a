// The week engines live in MotorSemanas.cpp and the week readers of the expurged periods in
// ExpurgadasSemana.cpp.
