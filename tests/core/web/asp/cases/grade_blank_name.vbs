' POST without a name: the exam again, with the choices kept, and nothing recorded.
Sub CaseRequest()
    SubmitExam "   ", "B", "C", "AD"
End Sub

Sub CaseChecks()
    HostCheck "asks for the name", HostShows("Please enter your name before you submit the examination.")
    HostCheck "TF choice kept", HostShows("name=""q0"" value=""B"" checked>")
    HostCheck "MC choice kept", HostShows("name=""q1"" value=""C"" checked>")
    HostCheck "MA A kept", HostShows("name=""q2_A"" value=""A"" checked>")
    HostCheck "MA D kept", HostShows("name=""q2_D"" value=""D"" checked>")
    HostCheck "MA B not ticked", HostShows("name=""q2_B"" value=""B"">")
    HostCheck "only the chosen are checked", HostTimesShown(" checked>") = 4
    HostCheck "no score", Not HostShows("Your score")
    HostCheck "nothing written", HostWrites = 0
End Sub
