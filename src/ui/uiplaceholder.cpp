// The windows of the clock live here.
