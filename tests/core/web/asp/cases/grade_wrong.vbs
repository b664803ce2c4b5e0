' POST: a letter not offered for the TF question, MC right, MA with one letter of three.
Sub CaseRequest()
    SubmitExam "Bob", "C", "C", "A"
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 1 of 3 correct (33.3%).")
    HostCheck "missed questions", HostShows("Questions answered incorrectly: 1, 3</p>")
    HostCheck "one row written", HostWrites = 1
    HostCheck "lock released", Application.Balanced
End Sub
