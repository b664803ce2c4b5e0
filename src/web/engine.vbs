' Examora server exam engine: it follows the head that the program writes for each page.
