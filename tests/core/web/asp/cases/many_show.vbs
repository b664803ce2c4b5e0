' GET on an exam of 120 questions (more than the head's answer(100) could hold).
Sub CaseRequest()
    HostGet ""
End Sub

Sub CaseChecks()
    HostCheck "120 questions shown", HostTimesShown("<div class=""examora-question"">") = 120
    HostCheck "the last one", HostShows("<b>120.</b> Question 120</p>")
    HostCheck "its responses", HostShows("name=""q119"" value=""D""")
End Sub
