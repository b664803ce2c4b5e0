' POST: the MA question with every box ticked is wrong; nothing chosen for TF is wrong.
Sub CaseRequest()
    SubmitExam "Cy", "", "C", "ABCDE"
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 1 of 3 correct (33.3%).")
    HostCheck "missed questions", HostShows("Questions answered incorrectly: 1, 3</p>")
End Sub
